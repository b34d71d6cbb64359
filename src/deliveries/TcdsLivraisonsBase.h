#pragma once

#include "db/OrderStatus.h"
#include "db/TStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <unordered_map>

namespace fb
{
class Statement;
class Transaction;
} // namespace fb

// What the two transport-order stores share: the record of one LIVRAISONS0 row (with the margin and the
// paying client's address looked up on load), the loader, the binding of the write statement and the delete.
// TcdsLivraisons2012 is the list store, TcdsLivraisons2013 the store that loads and saves one order whole.
class TcdsLivraisonsBase : public TStore
{
    Q_OBJECT
public:
    // Follow-up statuses of an order and the carrier name that marks a collection by the client itself.
    static inline const QString &Prete = OrderStatus::Prete, &Commandee = OrderStatus::Commandee,
                                &CdeTCP = OrderStatus::CdeTCP, &TCPok = OrderStatus::TCPok,
                                &Ramassee = OrderStatus::Ramassee, &Livree = OrderStatus::Livree,
                                &RCdee = OrderStatus::RCdee, &RRssee = OrderStatus::RRssee,
                                &RLivree = OrderStatus::RLivree, &Enlevement = OrderStatus::Enlevement;

    // What a failing load of the store says before the engine's text; unset, each load says its own
    // ("Erreur :"). A window whose loads are reported in its own words sets it ("Requète non exécutée :").
    void SetLoadFailurePrefix(const QString &prefix) { loadFailurePrefix_ = prefix; }

    // "select <the lists' columns> from LIVRAISONS0 L where " + conditions: the orders' rows with their internal
    // comment and their payer read with them (no request of their own per order).
    QString OrderSelect(const QString &conditions) const
    {
        return QStringLiteral("select ") + selectColumns() + QStringLiteral(" from LIVRAISONS0 L where ") + conditions;
    }

protected:
    // The invoice columns (S_REF_CLIENT, S_FACTURE_DATE, S_FACTURE_NUM) are carried by the editing store only.
    enum class Columns { List, Edit };
    TcdsLivraisonsBase(Columns columns, QObject *owner);

    using Binder = std::function<void(fb::Statement &)>;

    // Fills the store from an executed select, row by row; an error shows "Erreur :" + text and keeps the
    // rows loaded so far. The paying client is looked up in `lookup` (none: no lookup).
    void fillFrom(fb::Statement &query, fb::Transaction *lookup);
    // Replaces the record at `row` of the view with the executed select's one row, made as fillFrom makes it;
    // false when the select has no row.
    bool reloadRow(fb::Statement &query, fb::Transaction &lookup, int row);
    // Runs a select in a transaction of its own and fills the store from it; a failure to run it shows
    // failurePrefix + text.
    void loadSelect(const QString &sql, const Binder &bind, const QString &failurePrefix);
    // Opens the record set when it is closed, without loading its select.
    void ensureActive();
    // Opening the store: loads its select (when a database is set).
    virtual void loadOnOpen() = 0;

    // The column list of the filters ("L.R_ID, L.R_ID_COURANT, …, L.D_ID, L.D_SURNOM", then the paying client's
    // name and address read with the row, so that a load asks no payer on its own).
    QString selectColumns() const;

    // The before-post handler: checks, then one transaction that numbers a new order, records the nature,
    // stamps the pickup date and runs the write statements. A failed write shows
    // " obBeforePost opération impossible = " + text and the local post completes.
    void postOrder();
    void writeOrder(fb::Transaction &transaction);
    // More statements of the same write, after the main one.
    virtual void afterOrderWrite(fb::Transaction &) {}
    virtual void recordNature(fb::Transaction &transaction, const QString &nature) = 0;
    // The write statement that also records the nature, in one request; empty when the nature is recorded apart
    // (recordNature). Its nature's markers are bound by BindNatureRanked.
    virtual QString writeTextWithNature() const { return QString(); }
    virtual void bindOrder(fb::Statement &statement);

    QString deleteText() const override { return QStringLiteral("DELETE FROM LIVRAISONS0 WHERE  S_ID = :sID"); }
    void bindDeleteParams(fb::Statement &statement) override;

    Columns columns_;

private:
    // `row` is the order's row as read; the payer comes with it (selectColumns) or from `payer` (kPayerSql).
    void adjustRow(const fb::Statement &row, fb::Statement *payer);
    void lookUpPayer(const fb::Statement &row, fb::Statement *payer);
    void applyDisplayFormats();
    void rememberTimes(qint64 sId);
    void bindKeptTimes(fb::Statement &statement) const;

    bool skipOpenLoad_ = false;
    QString loadFailurePrefix_;
    // The dates load as their day; the times of day read from the database are kept here (by S_ID) so that
    // a save that leaves a date's day alone writes it back with its time instead of resetting it to midnight.
    std::unordered_map<qint64, std::array<QDateTime, 4>> loadedTimes_;
};

// A text whose character code 128 stands for the euro sign (the Windows-1252 byte of "€"), repaired.
QString RepairEuro(const QString &text);
// The bounds of a whole-day period: [start of `debut`, start of the day after `fin`).
QDateTime PeriodStart(const QDate &debut);
QDateTime PeriodEnd(const QDate &fin);
