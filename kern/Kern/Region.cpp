/*
 * Gets aligned blocks from the heap, gives each a header, and keeps them both in a region's own
 * index and in one process-wide map that answers which region owns an address. A new block goes
 * from newBlock to append, which numbers, registers and publishes it; from then on the region's
 * destructor frees it. Chain is the other way in: it collects raw blocks, checks their headers,
 * translates old addresses into offsets, and then passes the blocks to a new region through the
 * same append.
 */
#include <Kern/Region.hpp>

#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>

#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>
#include <Kern/Once.hpp>

namespace Kern::Region {

namespace {

// Every registered block: end -> (start, owner), so that a look-up is one
// search (the first block ending past the address). The lock is fork-safe, so
// that a child forked while another thread adds or drops a block finds it free.
struct Registry {
  std::map<std::uintptr_t, std::pair<std::uintptr_t, const Region*>> blocks;
};
constinit Kern::ForkSafeSharedMutex registryLock;
Registry& registry() {
  static constinit Kern::Once<Registry> r;  // outlives every region, also at exit
  return r.get([] { return Registry(); });
}

// Ends are exclusive. With one block at [100, 200), address 199 finds end 200 and start 100, so it
// is owned; 200 is past it; 50 also finds end 200, but the start test rejects it.
const Region* ownerOf(const void* p) noexcept {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  Registry& r = registry();
  std::shared_lock lk(registryLock);
  const auto it = r.blocks.upper_bound(a);
  return it != r.blocks.end() && it->second.first <= a ? it->second.second : nullptr;
}

[[noreturn]] void heapOverflow() { throw AsyncException(AsyncException::Kind::HeapOverflow); }

// Both an oversized request and a refused allocation raise HeapOverflow, so callers never see
// null. A size of 0 still gets a block of one byte.
std::uint8_t* rawBlock(Word size) {
  if (size > kMaxBlockBytes) heapOverflow();
  void* p = ::operator new(size == 0 ? 1 : size, std::align_val_t{kBlockAlign}, std::nothrow);
  if (!p) heapOverflow();
  return static_cast<std::uint8_t*>(p);
}
void freeBlock(std::uint8_t* b) noexcept { ::operator delete(b, std::align_val_t{kBlockAlign}); }

BlockHeader& header(std::uint8_t* b) noexcept { return *reinterpret_cast<BlockHeader*>(b); }
const BlockHeader& header(const std::uint8_t* b) noexcept { return *reinterpret_cast<const BlockHeader*>(b); }

}  // namespace

Ref<Region> Region::create(Word bytes) {
  if (bytes > Word{INT64_MAX})
    throw ErrorCall("Kern.Region.compactNew: negative size " + std::to_string(static_cast<std::int64_t>(bytes)));
  Ref<Region> r(new Region, adoptRef);
  // Kept as the least data size of each block that allocateInNewBlock adds later.
  r->next_.store(bytes, std::memory_order_relaxed);
  r->append(r->newBlock(bytes));
  return r;
}

Region::~Region() {
  const std::uint32_t n = blockCount();
  {
    Registry& reg = registry();
    // Entries go before the memory does: once freed, an address may be handed out again and
    // registered by another region.
    std::unique_lock lk(registryLock);
    for (std::uint32_t i = 0; i < n; ++i) {
      // Looked up by its start alone, whatever its header says by now.
      const auto a = reinterpret_cast<std::uintptr_t>(block(i));
      if (const auto it = reg.blocks.upper_bound(a); it != reg.blocks.end() && it->second.first == a)
        reg.blocks.erase(it);
    }
  }
  for (std::uint32_t i = 0; i < n; ++i) freeBlock(block(i));
  for (auto& s : segs_) delete[] s.load(std::memory_order_relaxed);
}

std::uint8_t* Region::newBlock(Word dataBytes) {
  // Compared by subtraction so that a huge dataBytes cannot wrap the sum below.
  if (dataBytes > kMaxBlockBytes - kHeaderBytes) heapOverflow();
  const Word size = kHeaderBytes + dataBytes;
  std::uint8_t* b = rawBlock(size);
  // Only the header is zeroed; the data bytes stay unset until they are written or clearUnused
  // reaches them.
  std::memset(b, 0, kHeaderBytes);
  BlockHeader& h = header(b);
  h.magic = kMagic;
  h.version = kVersion;
  h.headerBytes = kHeaderBytes;
  h.size = size;
  h.used = kHeaderBytes;
  h.address = reinterpret_cast<std::uintptr_t>(b);
  return b;
}

// Takes ownership of b even when it throws. Appends to one region must not overlap, since two at
// once would read the same count and pick the same index.
void Region::append(std::uint8_t* b) {
  // Until the region holds b, a failure here frees it: nothing else would.
  struct Held {
    std::uint8_t* b;
    ~Held() {
      if (b) freeBlock(b);
    }
  } held{b};
  const std::uint32_t i = count_.load(std::memory_order_relaxed);
  if (i + 1 >= kMaxBlocks) heapOverflow();
  header(b).index = i;
  // Segment k holds 2^k slots, so the index grows without moving a slot that readers may be using.
  // For i = 5, i + 1 is 6, k is 2 and the slot is 6 - 4 = 2.
  const int k = std::bit_width(i + 1) - 1;
  std::atomic<std::uint8_t*>* seg = segs_[k].load(std::memory_order_relaxed);
  if (!seg) {
    seg = new (std::nothrow) std::atomic<std::uint8_t*>[std::size_t{1} << k]();
    if (!seg) heapOverflow();
    // If registering b fails below, the segment stays for the next append to use, or for the
    // destructor to delete.
    segs_[k].store(seg, std::memory_order_release);
  }
  {
    Registry& reg = registry();
    std::unique_lock lk(registryLock);
    const auto a = reinterpret_cast<std::uintptr_t>(b);
    reg.blocks[a + header(b).size] = {a, this};  // allocates a map node
  }
  held.b = nullptr;
  // The slot is filled before the count grows, so a reader that sees the new count in block() also
  // finds the pointer, without a lock.
  seg[(i + 1) - (std::uint32_t{1} << k)].store(b, std::memory_order_release);
  last_ = b;
  total_.fetch_add(header(b).size, std::memory_order_acq_rel);
  count_.store(i + 1, std::memory_order_release);
}

std::uint8_t* Region::block(std::uint32_t i) const noexcept {
  if (i >= blockCount()) return nullptr;
  const int k = std::bit_width(i + 1) - 1;
  return segs_[k].load(std::memory_order_acquire)[(i + 1) - (std::uint32_t{1} << k)].load(std::memory_order_acquire);
}

void* Region::allocateInNewBlock(Word bytes, Word align, Offset& where, bool zero) {
  const Word later = next_.load(std::memory_order_relaxed);
  if (bytes > kMaxBlockBytes - kHeaderBytes - align) heapOverflow();
  // The extra align bytes leave room for padding in front of the value. With later = 1000 and
  // align = 16, a request for 100 bytes gets 1000 and one for 5000 gets 5016.
  append(newBlock(bytes + align > later ? bytes + align : later));
  return allocate(bytes, align, where, zero);
}

bool Region::contains(const void* p) const noexcept { return ownerOf(p) == this; }

std::pair<std::uint8_t*, Word> Region::firstBlock() const noexcept {
  std::uint8_t* b = block(0);
  return {b, b ? header(b).size : 0};
}

// Finds its place through the index in b's header, so b must be a block of this region; after the
// last one the result is null and 0.
std::pair<std::uint8_t*, Word> Region::nextBlock(const std::uint8_t* b) const noexcept {
  std::uint8_t* n = block(header(b).index + 1);
  return {n, n ? header(n).size : 0};
}

// The region must already hold a block. Chain::headersValid compares this fingerprint with the
// expected one.
void Region::markRoot(const Type::Fingerprint& f) noexcept {
  BlockHeader& h = header(block(0));
  h.rootHigh = f.high;
  h.rootLow = f.low;
}

void Region::clearUnused() noexcept {
  const std::uint32_t n = blockCount();
  for (std::uint32_t i = cleared_; i < n; ++i) {
    std::uint8_t* b = block(i);
    const BlockHeader& h = header(b);
    std::memset(b + h.used, 0, h.size - h.used);
  }
  // Blocks cleared once are not cleared again; the next call starts with those added since.
  cleared_ = n;
}

namespace detail {
void cyclicValue() {
  throw ErrorCall("Kern.Region.compactAdd: the value is cyclic; only a copy with sharing can hold it");
}
void tooLarge() { heapOverflow(); }
}  // namespace detail

bool containsAny(const void* p) noexcept { return ownerOf(p) != nullptr; }

Chain::~Chain() {
  // Entries that adopt has taken are null here.
  for (auto& [b, n] : blocks_)
    if (b) freeBlock(b);
}

std::uint8_t* Chain::allocateBlock(Word size) {
  // Room is made before the block exists, so emplace_back cannot throw and leak it.
  if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 4);
  std::uint8_t* b = rawBlock(size);
  blocks_.emplace_back(b, size);
  return b;
}

bool Chain::headersValid(const Type::Fingerprint& f) const noexcept {
  if (blocks_.empty() || blocks_.size() >= kMaxBlocks) return false;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const auto& [b, n] = blocks_[i];
    // The length is tested first, because a shorter block has no whole header to read.
    if (n < kHeaderBytes || n > kMaxBlockBytes) return false;
    const BlockHeader& h = header(b);
    if (h.magic != kMagic || h.version != kVersion || h.headerBytes != kHeaderBytes || h.index != i ||
        h.size != n || h.used < kHeaderBytes || h.used > n)
      return false;
  }
  const BlockHeader& first = header(blocks_[0].first);
  return first.rootHigh == f.high && first.rootLow == f.low;
}

// Turns an address from where a block used to live into an offset in this chain; 0 means it fits
// no block's used data. With h.address 0x10000 and used 0x400, address 0x10100 gives pos 0x100,
// leaving at most 0x300 bytes for the value.
Offset Chain::mapAddress(std::uint64_t address, Word bytes, Word align) const noexcept {
  for (const auto& [b, n] : blocks_) {
    const BlockHeader& h = header(b);
    if (address < h.address || address - h.address >= h.used) continue;
    const Word pos = address - h.address;
    if (pos < kHeaderBytes || pos % align != 0 || bytes > h.used - pos) return 0;
    return makeOffset(h.index, pos);
  }
  return 0;
}

Ref<Region> Chain::adopt() {
  Ref<Region> r(new Region, adoptRef);
  for (auto& slot : blocks_) {
    // The slot is emptied first, so that a block append frees on failure is not freed again by the
    // chain.
    std::uint8_t* b = std::exchange(slot.first, nullptr);
    // Overwrites the old address that mapAddress relies on, so all mapping must be done before
    // adopting.
    header(b).address = reinterpret_cast<std::uintptr_t>(b);
    r->append(b);  // frees b itself when it raises; the rest stay with the chain
  }
  blocks_.clear();
  return r;
}

}  // namespace Kern::Region
