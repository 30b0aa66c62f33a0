/*
 * Makes random 16-byte ids and renders them as lower-case dashed text. Each thread draws from its
 * own engine, so generating takes no lock; the only state the threads share is the fork counter
 * and the one-time handler registration. Both entry points return 0 on success and 1 on arguments
 * they refuse, before anything is written.
 */
#include <hxl/hxlUniId.h>

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>

namespace {

// A forked child inherits its parent's generator state; bumping this in the
// child makes every thread there reseed before its next id.
std::atomic<unsigned> forkGeneration{0};

void onFork() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }

class ThreadGenerator {
 public:
  std::uint64_t next() {
    const unsigned generation = forkGeneration.load(std::memory_order_relaxed);
    if (!seeded_ || generation != generation_) {
      reseed();
      generation_ = generation;
    }
    return engine_();
  }

 private:
  void reseed() {
    // Fork handlers add up and cannot be removed, so one registration serves the whole process. It
    // happens before the first engine is seeded, so a child cannot inherit seeded state without
    // its counter being bumped.
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, &onFork); });
    std::random_device entropy;
    std::array<std::uint32_t, 8> words{};
    for (auto& word : words) word = entropy();
    std::seed_seq sequence(words.begin(), words.end());
    engine_.seed(sequence);
    seeded_ = true;
  }

  std::mt19937_64 engine_;
  unsigned generation_ = 0;
  bool seeded_ = false;
};

ThreadGenerator& threadGenerator() {
  thread_local ThreadGenerator generator;
  return generator;
}

}  // namespace

int hxlUniIdGen14(unsigned char* id16, int version, int /*flags*/) {
  if (id16 == nullptr || version != 4) return 1;
  ThreadGenerator& generator = threadGenerator();
  const std::uint64_t high = generator.next();
  const std::uint64_t low = generator.next();
  for (int i = 0; i < 8; ++i) {
    // Most significant byte first: i = 0 shifts by 56, i = 7 by 0.
    id16[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
    id16[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
  }
  // Version 4 goes in the high nibble, so 0xAB becomes 0x4B.
  id16[6] = static_cast<unsigned char>((id16[6] & 0x0Fu) | 0x40u);
  // The top two bits become the variant 10, so 0xFF becomes 0xBF.
  id16[8] = static_cast<unsigned char>((id16[8] & 0x3Fu) | 0x80u);
  return 0;
}

int hxlUniIdFormat(char* text, std::size_t size, int /*flags*/, const unsigned char* id16,
                   int /*reserved1*/, int /*reserved2*/) {
  constexpr std::size_t kTextSize = 37;  // 32 digits, 4 dashes, NUL
  if (text == nullptr || id16 == nullptr || size < kTextSize) return 1;
  static constexpr char kDigits[] = "0123456789abcdef";
  char* out = text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    *out++ = kDigits[id16[i] >> 4];
    *out++ = kDigits[id16[i] & 0x0F];
  }
  *out = '\0';
  return 0;
}
