#pragma once

namespace lanque::service {

class Dispatcher;

// Each area of the service adds its endpoints here; a new area adds its file and one line to
// registerAllEndpoints.
void registerSignInEndpoints(Dispatcher& dispatcher);          // "/XL/", "/sign/", "/ZC/", "/xm_td1/", "/yh_gx/"
void registerCatalogueEndpoints(Dispatcher& dispatcher);       // catalogue, favourites, send-to numbers
void registerChannelEndpoints(Dispatcher& dispatcher);         // channels 2 and 6, the exclusive channel
void registerNumberEndpoints(Dispatcher& dispatcher);          // take, code, release, blacklist, send
void registerSiteEndpoints(Dispatcher& dispatcher);            // the web site and the region lookup
void registerDockingEndpoints(Dispatcher& dispatcher);         // exclusive dockings
void registerRecordEndpoints(Dispatcher& dispatcher);          // records and the referral summary
void registerAccountSettingsEndpoints(Dispatcher& dispatcher); // password, personal data, security question
void registerPaymentEndpoints(Dispatcher& dispatcher);         // recharge, card keys, withdrawal, conversion
void registerRentalEndpoints(Dispatcher& dispatcher);          // foreign-number rental, project applications

void registerAllEndpoints(Dispatcher& dispatcher);

} // namespace lanque::service
