/*
 * Finds a block by its start position with a binary search, which relies on the positions being in
 * ascending order.
 */
#include "packages/container/sfs_headers_array.h"

#include <algorithm>

namespace packages {

int64_t TSFSHeadersArray::FindByPosition(int64_t position) const {
  auto it = std::lower_bound(FPositions.begin(), FPositions.end(), position);
  if (it == FPositions.end() || *it != position) return -1;
  return it - FPositions.begin();
}

}  // namespace packages
