#pragma once

#include <string>
#include <string_view>

namespace Quorvel::Modules::Delivery {

// A secret as a log line may show it: its last four characters ("...wxyz"), nothing of one of
// eight characters or fewer ("..."), "(none)" when empty.
std::string KeyTail(std::string_view secret);

// A request's body as the console may show it: every text under a name that holds a key or a
// token ("api_key", "access_token", ...), at any depth, cut to its KeyTail. A body that is not
// JSON is not shown at all, so no key can slip through it.
std::string ShowableBody(std::string_view body);

}  // namespace Quorvel::Modules::Delivery
