/*
 * Builds the names an order uses on the server, where each stream name extends the folder name.
 */
#include "order/upload/order_names.h"

#include "order/upload/order_error.h"

namespace order {
namespace {

void CheckName(std::string_view text, const char* what) {
  // Checked before the texts are joined, so that the error names the one at fault.
  if (text.empty() || text.find_first_of("\r\n\"") != std::string_view::npos)
    throw EOrderError(std::string("The ") + what +
                      " may not be empty nor hold a line break or a quote: " + std::string(text));
}

}  // namespace

std::string OrderFolderName(std::string_view distributorId, std::string_view orderNumber) {
  CheckName(distributorId, "distributor id");
  CheckName(orderNumber, "order number");
  return std::string(distributorId) + "_" + std::string(orderNumber);
}

// Folder "7_345" and n 2 give "7_345_2.tmp".
std::string StreamName(std::string_view folder, int n) {
  return std::string(folder) + "_" + std::to_string(n) + ".tmp";
}

}  // namespace order
