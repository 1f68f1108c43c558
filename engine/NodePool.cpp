#include "NodePool.h"

#include <windows.h>

#include <atomic>
#include <new>
#include <thread>

namespace node_pool {

namespace {

// Sizes step by a pointer's width: most nodes are a few pointers and a point, so a coarser
// step would pad millions of them. A size that is a multiple of 16 gets blocks aligned to 16.
const std::size_t kGranule = 8;
const std::size_t kClassCount = kLargestBlock / kGranule;
// The chunk's link takes this much, so that blocks start aligned to 16.
const std::size_t kChunkHeader = 16;
// Large enough to make chunk requests rare; the system's granularity of address space.
const std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// A chunk starts with the link to the one before; its blocks follow 16 bytes in.
struct Chunk {
  Chunk* next;
};

unsigned char* BlocksOf(Chunk* chunk) {
  return reinterpret_cast<unsigned char*>(chunk) + kChunkHeader;
}

// Chunks are pages of their own, not heap blocks: a chunk given back returns to the system.
// Freed heap blocks would stay with the heap, which uses them only for blocks of its own,
// and the working set would keep them. A few given-back chunks are kept as spares for any
// size, so that the next container of a run does not touch fresh pages at once.
const std::size_t kSpareChunks = 64;

class SpareChunks {
 public:
  Chunk* Take() {
    Lock();
    Chunk* chunk = m_first;
    if (chunk != nullptr) {
      m_first = chunk->next;
      --m_count;
    }
    Unlock();
    return chunk;
  }
  // False when enough are kept already.
  bool Keep(Chunk* chunk) {
    Lock();
    const bool kept = m_count < kSpareChunks;
    if (kept) {
      chunk->next = m_first;
      m_first = chunk;
      ++m_count;
    }
    Unlock();
    return kept;
  }
  void ReleaseAll() {
    for (Chunk* chunk = Take(); chunk != nullptr; chunk = Take()) {
      VirtualFree(chunk, 0, MEM_RELEASE);
    }
  }

 private:
  void Lock() {
    while (m_lock.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  void Unlock() { m_lock.clear(std::memory_order_release); }

  std::atomic_flag m_lock = ATOMIC_FLAG_INIT;
  Chunk* m_first = nullptr;
  std::size_t m_count = 0;
};

// Never destroyed, like the size classes.
SpareChunks& Spares() {
  static SpareChunks* spares = new SpareChunks;
  return *spares;
}

Chunk* NewChunkPages() {
  if (Chunk* spare = Spares().Take()) return spare;
  void* pages = VirtualAlloc(nullptr, kChunkBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (pages == nullptr) throw std::bad_alloc();
  return static_cast<Chunk*>(pages);
}

void FreeChunkPages(Chunk* chunk) {
  if (!Spares().Keep(chunk)) VirtualFree(chunk, 0, MEM_RELEASE);
}

// One block size. The worker allocates and frees almost alone, so a spin lock costs
// next to nothing.
class SizeClass {
 public:
  void* Allocate(std::size_t blockSize) {
    Guard guard(m_lock);
    ++m_inUse;
    if (m_free != nullptr) {
      FreeBlock* block = m_free;
      m_free = block->next;
      return block;
    }
    if (m_next == nullptr || m_next + blockSize > m_end) {
      try {
        NewChunk();
      } catch (...) {
        --m_inUse;
        throw;
      }
    }
    void* block = m_next;
    m_next += blockSize;
    return block;
  }

  void Free(void* p) {
    Guard guard(m_lock);
    FreeBlock* block = static_cast<FreeBlock*>(p);
    block->next = m_free;
    m_free = block;
    if (--m_inUse == 0) ReleaseChunks();
  }

  // At unload: a size with no block in use gives back its last chunk too.
  void ReleaseIfIdle() {
    Guard guard(m_lock);
    if (m_inUse != 0) return;
    while (m_chunk != nullptr) {
      Chunk* next = m_chunk->next;
      FreeChunkPages(m_chunk);
      m_chunk = next;
    }
    m_chunks = 0;
    m_free = nullptr;
    m_next = m_end = nullptr;
  }

  std::size_t InUse() {
    Guard guard(m_lock);
    return m_inUse;
  }
  std::size_t Held() {
    Guard guard(m_lock);
    return m_chunks * kChunkBytes;
  }

 private:
  class Guard {
   public:
    explicit Guard(std::atomic_flag& lock) : m_lock(lock) {
      while (m_lock.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Guard() { m_lock.clear(std::memory_order_release); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    std::atomic_flag& m_lock;
  };

  void NewChunk() {
    Chunk* chunk = NewChunkPages();
    chunk->next = m_chunk;
    m_chunk = chunk;
    ++m_chunks;
    m_next = BlocksOf(chunk);
    m_end = reinterpret_cast<unsigned char*>(chunk) + kChunkBytes;
  }

  // Nothing is in use: every chunk but the newest goes back to the heap, and the newest is
  // carved afresh, so that an idle pool holds one chunk per size at most.
  void ReleaseChunks() {
    if (m_chunk == nullptr) return;
    Chunk* rest = m_chunk->next;
    while (rest != nullptr) {
      Chunk* next = rest->next;
      FreeChunkPages(rest);
      rest = next;
      --m_chunks;
    }
    m_chunk->next = nullptr;
    m_free = nullptr;
    m_next = BlocksOf(m_chunk);
  }

  std::atomic_flag m_lock = ATOMIC_FLAG_INIT;
  FreeBlock* m_free = nullptr;
  Chunk* m_chunk = nullptr;  // the newest; each links to the one before
  unsigned char* m_next = nullptr;
  unsigned char* m_end = nullptr;
  std::size_t m_inUse = 0;
  std::size_t m_chunks = 0;
};

// Never destroyed: containers of static objects may give their nodes back during exit.
SizeClass* Classes() {
  static SizeClass* classes = new SizeClass[kClassCount];
  return classes;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

// When the module unloads, the chunks nobody uses any more go back with it; a size that
// still has blocks out keeps its chunks, and a block asked for later still gets one.
struct IdleChunkRelease {
  ~IdleChunkRelease() {
    for (std::size_t i = 0; i < kClassCount; ++i) Classes()[i].ReleaseIfIdle();
    Spares().ReleaseAll();
  }
} g_idleChunkRelease;

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t index = ClassOf(size);
  return Classes()[index].Allocate((index + 1) * kGranule);
}

void Free(void* block, std::size_t size) {
  if (block == nullptr) return;
  Classes()[ClassOf(size)].Free(block);
}

std::size_t BlocksInUse() {
  std::size_t total = 0;
  for (std::size_t i = 0; i < kClassCount; ++i) total += Classes()[i].InUse();
  return total;
}

std::size_t BytesHeld() {
  std::size_t total = 0;
  for (std::size_t i = 0; i < kClassCount; ++i) total += Classes()[i].Held();
  return total;
}

}  // namespace node_pool
