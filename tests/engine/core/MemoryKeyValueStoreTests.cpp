/*
 * Runs the shared key-value store contract against MemoryKeyValueStore, with a factory that makes
 * a new store for each test.
 */
#include "engine/core/MemoryKeyValueStore.h"
#include "tests/engine/core/KeyValueStoreContract.h"

namespace {

struct MemoryStoreFactory {
    std::unique_ptr<Engine::IKeyValueStore> Create() {
        return std::make_unique<Engine::MemoryKeyValueStore>();
    }
};

}  // namespace

namespace Engine::Testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, KeyValueStoreContract, MemoryStoreFactory);
}  // namespace Engine::Testing
