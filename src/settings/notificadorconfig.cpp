/*
 * Provides the one process-wide notifier, built on the first call.
 */
#include "settings/notificadorconfig.h"

cNotificadorConfig& cNotificadorConfig::instancia()
{
    static cNotificadorConfig n;
    return n;
}
