/*
 * Holds the one event object, made on first use, whose orderChanged signal windows connect to.
 */
#include "deliveries/LivraisonsEvents.h"

LivraisonsEvents &LivraisonsEvents::instance()
{
    static LivraisonsEvents events;
    return events;
}
