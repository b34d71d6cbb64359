#pragma once

#include "db/TStore.h"

// The users (USERS, key UTILISATEUR). MOT_DE_PASSE holds the password as typed, never the stored hash: it is
// empty in every loaded record, and a save writes the password's hash only when one was typed.
class TcdsUsers : public TStore
{
    Q_OBJECT
public:
    explicit TcdsUsers(QObject *owner = nullptr);

    // The upsert that writes the password's hash too.
    QString fsqlUpdatePass;

    // Empties, closes and opens again.
    void RefreshUsers() { RefreshData(); }

    // The user logged in on this workstation. Deleting that user, or the last user, is refused with a message:
    // with no user left the login accepts any name.
    QString LoggedInUser;

protected:
    QString updateText() const override;
    QString deleteText() const override;
    void bindUpdateParams(fb::Statement &statement) override;
    void adjustLoadedRow(const fb::Statement &row) override;

private:
    bool passwordTyped() const;
    void refuseEmptyingTheTable();
};
