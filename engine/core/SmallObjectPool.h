#pragma once

// Recycled memory for the small objects that tasks, timers and events make over and over, so
// that a game running in a steady state (a routine waiting every frame, a window opening and
// closing) does not go to the heap each time.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Under AddressSanitizer every block goes straight to the heap, so that a task state used
// after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_ENABLED 0
#endif
#endif
#ifndef ENGINE_POOL_ENABLED
#define ENGINE_POOL_ENABLED 1
#endif

namespace Engine::Detail {

// A free list of blocks of `Size` bytes for the calling thread. A block freed on another
// thread joins that thread's list, which is safe: every block is plain operator new memory.
template <std::size_t Size>
class SmallObjectPool {
public:
    static void* Allocate() {
        if constexpr (!ENGINE_POOL_ENABLED) return ::operator new(BlockSize);
        List& list = Local();
        if (Block* block = list.head) {
            list.head = block->next;
            --list.count;
            return block;
        }
        return ::operator new(BlockSize);
    }

    static void Free(void* memory) noexcept {
        if constexpr (!ENGINE_POOL_ENABLED) {
            ::operator delete(memory);
            return;
        }
        List& list = Local();
        if (list.closed || list.count >= MaxKept) {
            ::operator delete(memory);
            return;
        }
        if (!list.reaperArmed) ArmReaper(list);
        auto* block = static_cast<Block*>(memory);
        block->next = list.head;
        list.head = block;
        ++list.count;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t BlockSize = Size < sizeof(Block) ? sizeof(Block) : Size;
    // Enough for every task of a busy screen; beyond it memory goes back to the heap.
    static constexpr std::size_t MaxKept = 1024;

    // Trivially destructible, so it needs no guard on each use and stays usable while the
    // thread's other objects are destroyed (a static Task released at exit still finds it).
    struct List {
        Block* head;
        std::size_t count;
        bool closed;
        bool reaperArmed;
    };
    // Gives the kept blocks back when the thread ends; later frees go straight to the heap.
    struct Reaper {
        List* list;
        ~Reaper() {
            list->closed = true;
            while (Block* block = list->head) {
                list->head = block->next;
                ::operator delete(block);
            }
            list->count = 0;
        }
    };

    // Set up once per thread, on the first block kept.
    static void ArmReaper(List& list) noexcept {
        list.reaperArmed = true;
        thread_local Reaper reaper{&list};
        (void)reaper;
    }

    static List& Local() {
        thread_local constinit List list{};
        return list;
    }
};

// Makes a T in pooled memory; pair with PoolDelete.
template <class T, class... A>
T* PoolNew(A&&... args) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* memory = SmallObjectPool<sizeof(T)>::Allocate();
    if constexpr (std::is_nothrow_constructible_v<T, A...>) {
        return ::new (memory) T(std::forward<A>(args)...);
    } else {
        try {
            return ::new (memory) T(std::forward<A>(args)...);
        } catch (...) {
            SmallObjectPool<sizeof(T)>::Free(memory);
            throw;
        }
    }
}

template <class T>
void PoolDelete(T* object) noexcept {
    if (!object) return;
    object->~T();
    SmallObjectPool<sizeof(T)>::Free(object);
}

// A standard allocator over the pools, for std::allocate_shared and friends. Single objects
// come from the pool of their size; arrays from the heap.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n == 1) return static_cast<T*>(SmallObjectPool<sizeof(T)>::Allocate());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) {
            SmallObjectPool<sizeof(T)>::Free(p);
        } else {
            ::operator delete(p);
        }
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Engine::Detail
