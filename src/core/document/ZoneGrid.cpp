#include "document/ZoneGrid.h"

#include <cstring>

namespace corvane {

bool operator==(const ZoneGrid& a, const ZoneGrid& b) {
    return a.cols == b.cols && a.rows == b.rows &&
           std::memcmp(&a.aux1, &b.aux1, sizeof a.aux1) == 0 &&
           std::memcmp(&a.aux2, &b.aux2, sizeof a.aux2) == 0 && a.data.size() == b.data.size() &&
           (a.data.empty() ||
            std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(float)) == 0);
}

}  // namespace corvane
