#pragma once

#include <string>
#include <string_view>

namespace order {

// The order folder on the production server, distributor id + "_" + order number. Both go
// into MKD, CWD and XCRC, so line breaks and quotes are refused with EOrderError.
std::string OrderFolderName(std::string_view distributorId, std::string_view orderNumber);

// The name of the n-th stream sent into the order folder: folder + "_" + n + ".tmp".
std::string StreamName(std::string_view folder, int n);

}  // namespace order
