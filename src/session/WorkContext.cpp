/*
 * Gives checked access to the context's connection and run-time values.
 */
#include "session/WorkContext.h"

#include "platform/Error.h"
#include "session/AppValues.h"

fb::Database &WorkContext::db() const
{
    if (!database)
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    return *database;
}

// Null values fall back to App(), so a context may leave them unset.
AppValues &WorkContext::app() const { return values ? *values : App(); }
