/*
 * Checks a codec that turns singles into four stored bytes and back. A table pins exact byte
 * patterns in both directions, further tests take the two special zeros, and a random sweep and a
 * sweep of cents compare the decoded value with the one encoded. The last test feeds decode bytes
 * that encode did not make.
 */
#include "common/mbf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace rentora {
namespace {

using Bytes = std::array<std::uint8_t, 4>;

struct MbfCase {
  float value;
  Bytes bytes;
};

class MbfExamples : public ::testing::TestWithParam<MbfCase> {};

TEST_P(MbfExamples, EncodesAndDecodesTheStoredBytes) {
  const MbfCase& c = GetParam();
  EXPECT_EQ(mbf::encode(c.value), c.bytes);
  EXPECT_EQ(mbf::decode(c.bytes.data()), c.value);
}

// The last byte is the exponent plus 128, zero kept apart, and the third holds the sign in its top
// bit. For 450 the exponent is 0x89 - 0x80 = 9, and 0x61 with the implied top bit is 0xE1, so
// 225/256 * 512 = 450. Setting the sign bit turns 0x61 into 0xE1 for -450.
INSTANTIATE_TEST_SUITE_P(StoredForms, MbfExamples,
                         ::testing::Values(MbfCase{0.0f, {0x00, 0x00, 0x00, 0x00}},
                                           MbfCase{1.0f, {0x00, 0x00, 0x00, 0x81}},
                                           MbfCase{450.0f, {0x00, 0x00, 0x61, 0x89}},
                                           MbfCase{-450.0f, {0x00, 0x00, 0xE1, 0x89}},
                                           MbfCase{0.5f, {0x00, 0x00, 0x00, 0x80}},
                                           MbfCase{-1.0f, {0x00, 0x00, 0x80, 0x81}},
                                           MbfCase{10.0f, {0x00, 0x00, 0x20, 0x84}}));

TEST(Mbf, AnExponentOfZeroIsZeroWhateverTheOtherBytes) {
  const Bytes garbage{0xFF, 0x12, 0xC5, 0x00};
  EXPECT_EQ(mbf::decode(garbage.data()), 0.0f);
}

TEST(Mbf, NegativeZeroIsStoredAsZero) { EXPECT_EQ(mbf::encode(-0.0f), (Bytes{0, 0, 0, 0})); }

TEST(Mbf, RoundTripsManySinglesBitForBit) {
  std::mt19937 random(1989);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  for (int i = 0; i < 20000; ++i) {
    const float v = std::ldexp(mantissa(random), exponent(random));
    if (v == 0.0f) continue;
    const Bytes b = mbf::encode(v);
    // Comparing bit patterns is stricter than comparing floats.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(mbf::decode(b.data())), std::bit_cast<std::uint32_t>(v)) << v;
  }
  // Money amounts in cents, the values the files mostly hold.
  for (int cents = -200000; cents <= 200000; cents += 7) {
    const float v = static_cast<float>(cents) / 100.0f;
    const Bytes b = mbf::encode(v);
    ASSERT_EQ(mbf::decode(b.data()), v) << v;
  }
}

TEST(Mbf, GarbageBytesDecodeToAFiniteNumber) {
  // Every exponent byte, including those beyond the IEEE range, gives a
  // finite value: damaged files must not carry infinities into balances.
  for (int e = 0; e < 256; ++e) {
    const Bytes b{0xFF, 0xFF, 0xFF, static_cast<std::uint8_t>(e)};
    EXPECT_TRUE(std::isfinite(mbf::decode(b.data()))) << e;
  }
}

}  // namespace
}  // namespace rentora
