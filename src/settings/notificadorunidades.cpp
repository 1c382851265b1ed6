#include "settings/notificadorunidades.h"

cNotificadorUnidades& cNotificadorUnidades::instancia()
{
    static cNotificadorUnidades n;
    return n;
}
