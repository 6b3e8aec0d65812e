#pragma once

#include <memory>
#include <mutex>

namespace Quorvel::Modules {

// The single process-wide instance of a client library, reached through its interface. The
// real client is made on first use by TClient's `CreateDefault()`; tests install a recording
// fake with Set() before the module first asks.
template <class TClient>
class SharedClient {
public:
    static std::shared_ptr<TClient> Get() {
        std::lock_guard lock(Mutex());
        std::shared_ptr<TClient>& client = Slot();
        if (!client) client = TClient::CreateDefault();
        return client;
    }
    static void Set(std::shared_ptr<TClient> client) {
        std::lock_guard lock(Mutex());
        Slot() = std::move(client);
    }

private:
    static std::shared_ptr<TClient>& Slot() {
        static std::shared_ptr<TClient> client;
        return client;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};

}  // namespace Quorvel::Modules
