/*
 * Gathers the registration of the service's areas into one call that hands the same dispatcher to
 * each in turn, so start-up code needs only registerAllEndpoints.
 */
#include "Endpoints.h"

namespace lanque::service {

void registerAllEndpoints(Dispatcher& dispatcher)
{
    registerSignInEndpoints(dispatcher);
    registerCatalogueEndpoints(dispatcher);
    registerNumberEndpoints(dispatcher);
    registerChannelEndpoints(dispatcher);
    registerSiteEndpoints(dispatcher);
    registerDockingEndpoints(dispatcher);
    registerRecordEndpoints(dispatcher);
    registerRentalEndpoints(dispatcher);
    registerAccountSettingsEndpoints(dispatcher);
    registerPaymentEndpoints(dispatcher);
}

} // namespace lanque::service
