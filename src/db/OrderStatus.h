#pragma once

#include <QString>

// The follow-up statuses of a transport order (S_SUIVI) and the carrier name that marks a collection by the client
// itself: the texts the database holds, written here once for the stores, the print module and the windows.
struct OrderStatus {
    static inline const QString Prete = QStringLiteral("Prête");
    static inline const QString Commandee = QStringLiteral("Commandée");
    static inline const QString CdeTCP = QStringLiteral("CdeTCP");
    static inline const QString TCPok = QStringLiteral("TCPok");
    static inline const QString Ramassee = QStringLiteral("Ramassée");
    static inline const QString Livree = QStringLiteral("Livrée");
    static inline const QString RCdee = QStringLiteral("R_Cdée");
    static inline const QString RRssee = QStringLiteral("R_Rssée");
    static inline const QString RLivree = QStringLiteral("R_Livrée");
    // the pickups' own statuses
    static inline const QString EnCours = QStringLiteral("En cours");
    static inline const QString Probleme = QStringLiteral("Problème");
    // the carrier of a collection by the client itself
    static inline const QString Enlevement = QStringLiteral("Enlèvement");
};
