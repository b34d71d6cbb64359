#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Every modal message and confirmation of the system goes through these functions, so that the
// widget layer can show a dialog and tests can record the text instead of blocking on one.
namespace platform {

enum class MessageKind { Information, Warning, Error, Confirmation };

// The answer is used for confirmations only (true = yes).
using MessageHandler = std::function<bool(MessageKind kind, const QString &text)>;

void ShowMessage(const QString &text);        // plain information box ("Connection réussie")
void ShowWarning(const QString &text);        // a refused operation ("erreur: …")
void ShowError(const QString &text);          // the standard error box of an unexpected failure
bool Confirm(const QString &text);            // yes/no question
// A write the database refused (a post, a delete): "erreur: " and the database's reason, as a warning. The one
// wording of every refused write, whether a store or a window meets it.
void ShowRefusedWrite(const std::exception &refusal);
// A question whose two answers have their own captions ("Recalculer" / "Garder le prix"); true for the first.
bool Confirm(const QString &text, const QString &yesCaption, const QString &noCaption);
// The captions of the question being asked (empty outside such a question): the dialog handler reads them.
std::pair<QString, QString> ConfirmCaptions();

// Installs the handler; returns the previous one. Without a handler messages go to stderr and
// confirmations answer no.
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace platform
