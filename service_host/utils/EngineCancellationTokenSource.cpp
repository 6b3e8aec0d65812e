/*
 * Creates one shared cancellation source on the first request and hands out its token; later
 * requests reuse the same source.
 */
#include "service_host/utils/EngineCancellationTokenSource.h"

namespace Quorvel::Foundation::Utils {

std::unique_ptr<EngineCancellationTokenSource> EngineCancellationTokenSource::globalSource;

Engine::CancellationToken EngineCancellationTokenSource::GlobalToken() {
    if (!globalSource) globalSource = std::make_unique<EngineCancellationTokenSource>();
    return globalSource->Token();
}

}  // namespace Quorvel::Foundation::Utils
