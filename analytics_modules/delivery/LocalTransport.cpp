/*
 * Passes the path and the size limit straight on to the file transport, adding nothing to them.
 */
#include "analytics_modules/delivery/HttpTransport.h"

namespace Quorvel::Modules::Delivery {

std::shared_ptr<IHttpTransport> CreateLocalTransport(std::filesystem::path path,
                                                     std::uintmax_t maxBytes) {
    return CreateFileTransport(std::move(path), maxBytes);
}

}  // namespace Quorvel::Modules::Delivery
