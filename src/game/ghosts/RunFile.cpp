/*
 * Turns a recorded run into a compact byte string and back. Poses are first quantised to small
 * integers; encoding then stores each channel as a column of prediction residuals in
 * variable-length numbers, packs that body with zlib and puts a fixed header with a checksum in
 * front. Decoding checks the header, unpacks the body and rebuilds the values with the same
 * predictions, returning either a run or a reason for refusal. The encoder and decoder must agree
 * on field order, channel order and wrapping, so a change to one needs the same change in the
 * other.
 */
#include "game/ghosts/RunFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace game {

namespace {

// The closing \r\n is altered by a transfer that rewrites line ends, so such a file already fails
// the first comparison.
constexpr char kMagic[8] = {'S', 'T', 'L', 'R', 'U', 'N', '\r', '\n'};
// magic, version u16, level u16, vehicle u8, reserved u8, body size u32, packed size u32, crc32 u32
constexpr std::size_t kHeaderSize = 8 + 2 + 2 + 1 + 1 + 4 + 4 + 4;
// A minute of riding packs to well under 1 MB; anything claiming more than this is not ours.
constexpr std::uint32_t kMaxBodySize = 64u << 20;
// The decoder tests both limits before it reads the names they govern.
constexpr std::size_t kMaxParts = 64;
constexpr std::size_t kMaxNameLength = 128;
constexpr int kChannelsPerPose = 6;
/// Channels 0-2 are int32 positions, 3-5 int16 rotation values whose arithmetic wraps.
constexpr int kFirstWrappingChannel = 3;
/// Rotation values are 12-bit: a half angle in units of 2π / 4096 (a turn to 0.18°) and quaternion
/// components off the x-y plane in 1/255; finer only records the ragdoll's jitter, at a cost in bytes.
constexpr int kRotationBits = 12;
// Half a turn of half angle, π, is 2048 units; a 90° turn has the half angle π/4, which is 512.
constexpr double kHalfAngleUnits = 4096.0 / (2.0 * 3.14159265358979323846);
constexpr double kComponentUnits = 255.0;
/// 4 mm: finer than a pixel at the follow camera's distance.
constexpr double kPositionUnits = 256.0;

// Writes the low byte first by shifting, so the file is the same whatever the machine's byte
// order: 0x0102 in two bytes becomes 02 01.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Does no bounds check: the caller must know that `at + bytes` lies within the input. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended over the higher ones.
std::uint64_t GetLe(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    }
    return value;
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02,
// and values below 128 take one byte.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Zigzag puts the sign in the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative
// numbers stay short. Without it, -1 would take ten bytes.
void PutSigned(std::string& out, std::int64_t value) {
    PutVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

/// Reads the body with bounds checked at every step; `ok` turns false at the first overrun.
class BodyReader {
public:
    explicit BodyReader(std::string_view body) : m_body(body) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_body.size(); }
    std::size_t remaining() const { return m_body.size() - m_at; }

    // Accepts at most ten bytes, enough for 64 bits. A failed read returns 0 and `ok` never turns
    // true again, so callers can read several values and test once afterwards.
    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_body.size()) {
                m_ok = false;
                return 0;
            }
            const auto byte = static_cast<unsigned char>(m_body[m_at++]);
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        m_ok = false;
        return 0;
    }
    // Undoes PutSigned: 3 gives 1 ^ -1, which is -2.
    std::int64_t Signed() {
        const std::uint64_t zigzag = Varint();
        return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
    }
    std::string Text(std::size_t length) {
        // Compares with what is left instead of adding to m_at, so a huge length cannot overflow
        // the sum.
        if (length > remaining()) {
            m_ok = false;
            return {};
        }
        std::string text(m_body.substr(m_at, length));
        m_at += length;
        return text;
    }

private:
    std::string_view m_body;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The numbering is part of the file format and must match SetChannel; x, y and z have to stay
// below kFirstWrappingChannel.
std::int64_t Channel(const PartPose& pose, int channel) {
    switch (channel) {
    case 0:
        return pose.x;
    case 1:
        return pose.y;
    case 2:
        return pose.z;
    case 3:
        return pose.qx;
    case 4:
        return pose.qy;
    default:
        return pose.halfAngle;
    }
}

// Positions outside 32 bits are refused. Rotation values are narrowed without a test, so the
// caller must have passed them through Wrap, which leaves -2048 to 2047.
bool SetChannel(PartPose& pose, int channel, std::int64_t value) {
    if (channel < kFirstWrappingChannel) {
        if (value < INT32_MIN || value > INT32_MAX) {
            return false;
        }
        (channel == 0 ? pose.x : channel == 1 ? pose.y : pose.z) = static_cast<std::int32_t>(value);
        return true;
    }
    (channel == 3 ? pose.qx : channel == 4 ? pose.qy : pose.halfAngle) = static_cast<std::int16_t>(value);
    return true;
}

/// The value as a signed 12-bit number, the way 12-bit arithmetic wraps it.
std::int64_t Wrap(std::int64_t value) {
    constexpr std::int64_t span = std::int64_t{1} << kRotationBits;
    // The mask also works for negative input: -2049 gives 2047, while 4095 gives -1 and 2048 gives
    // -2048.
    const std::int64_t low = value & (span - 1);
    return low >= span / 2 ? low - span : low;
}

/// The value a channel's coding predicts from the two before: the last one (order 1) or the line through
/// both (order 2, for steady motion and spin).
std::int64_t Predict(int order, std::int64_t previous, std::int64_t beforeThat) {
    return order == 1 ? previous : 2 * previous - beforeThat;
}

// The history starts at zero, so the first value is stored whole. For 10, 20, 30, 40, order 1
// leaves 10, 10, 10, 10 and order 2 leaves 10, 0, 0, 0. Wrapping turns the step from 2047 to -2048
// into 1 instead of -4095. Wrapping columns must hold signed 12-bit values, as QuantisePose makes
// them, or decoding gives back the wrapped value.
std::string EncodeColumn(const std::vector<std::int64_t>& values, int order, bool wraps) {
    std::string out;
    std::int64_t previous = 0, beforeThat = 0;
    for (std::int64_t value : values) {
        std::int64_t residual = value - Predict(order, previous, beforeThat);
        PutSigned(out, wraps ? Wrap(residual) : residual);
        beforeThat = previous;
        previous = value;
    }
    return out;
}

// Every frame needs a pose for each entry in `parts`, since the columns are read by part index
// without a check.
std::string EncodeBody(const RunRecord& run) {
    std::string body;
    PutSigned(body, run.finalClock);
    PutVarint(body, run.parts.size());
    for (const std::string& name : run.parts) {
        PutVarint(body, name.size());
        body += name;
    }
    PutVarint(body, run.frames.size());
    // Column after column: each channel changes little from one sample to the next, so its deltas are
    // small numbers that zlib packs tightly.
    std::int64_t previous = 0;
    for (const RunFrame& frame : run.frames) {
        PutSigned(body, frame.clock - previous);
        previous = frame.clock;
    }
    for (std::size_t part = 0; part < run.parts.size(); ++part) {
        for (int channel = 0; channel < kChannelsPerPose; ++channel) {
            std::vector<std::int64_t> values;
            values.reserve(run.frames.size());
            for (const RunFrame& frame : run.frames) {
                values.push_back(Channel(frame.poses[part], channel));
            }
            const bool wraps = channel >= kFirstWrappingChannel;
            const std::string first = EncodeColumn(values, 1, wraps);
            const std::string second = EncodeColumn(values, 2, wraps);
            // Lengths are compared before zlib has run, and a tie goes to order 1.
            const bool useSecond = second.size() < first.size();
            // One byte in front of each column names its order. Both values are below 128, so the
            // decoder can read it as a varint.
            body.push_back(static_cast<char>(useSecond ? 2 : 1));
            body += useSecond ? second : first;
        }
    }
    PutVarint(body, run.events.size());
    // Event clocks are differences too; starting again from zero stores the first one whole.
    previous = 0;
    for (const RunEvent& event : run.events) {
        PutVarint(body, static_cast<std::uint8_t>(event.kind));
        PutSigned(body, event.clock - previous);
        previous = event.clock;
    }
    return body;
}

// Returns the reason for a refusal, or nothing on success. `run` may be partly filled after a
// refusal, so the caller must then drop it.
std::optional<std::string> DecodeBody(std::string_view body, RunRecord& run) {
    BodyReader in(body);
    run.finalClock = in.Signed();
    const std::uint64_t partCount = in.Varint();
    if (!in.ok() || partCount > kMaxParts) {
        return "it is damaged (bad part list)";
    }
    for (std::uint64_t i = 0; i < partCount; ++i) {
        const std::uint64_t length = in.Varint();
        if (!in.ok() || length > kMaxNameLength) {
            return "it is damaged (bad part name)";
        }
        // A name that runs past the end comes back empty and clears `ok`, which the next check
        // picks up.
        run.parts.push_back(in.Text(length));
    }
    const std::uint64_t frameCount = in.Varint();
    // Every sample takes at least one byte per channel, so a count beyond the bytes left is a lie.
    if (!in.ok() || frameCount > in.remaining()) {
        return "it is damaged (bad sample count)";
    }
    run.frames.resize(frameCount);
    std::int64_t value = 0;
    for (RunFrame& frame : run.frames) {
        value += in.Signed();
        frame.clock = value;
        frame.poses.resize(partCount);
    }
    for (std::size_t part = 0; part < partCount; ++part) {
        for (int channel = 0; channel < kChannelsPerPose; ++channel) {
            const std::uint64_t order = in.Varint();
            if (!in.ok() || (order != 1 && order != 2)) {
                return "it is damaged (bad channel coding)";
            }
            const bool wraps = channel >= kFirstWrappingChannel;
            // The history is reset for each column, just as EncodeColumn starts each one from
            // zero.
            std::int64_t previous = 0, beforeThat = 0;
            for (RunFrame& frame : run.frames) {
                const std::int64_t residual = in.Signed();
                // Out-of-range sums only come from damage; the checks keep them from overflowing.
                if (residual < INT32_MIN * 4LL || residual > INT32_MAX * 4LL) {
                    return "it is damaged (pose out of range)";
                }
                value = Predict(static_cast<int>(order), previous, beforeThat) + residual;
                // The residual was stored modulo 4096, so the sum has to be wrapped as well: 2047
                // plus 1 comes back as -2048.
                if (wraps) {
                    value = Wrap(value);
                }
                if (!SetChannel(frame.poses[part], channel, value)) {
                    return "it is damaged (pose out of range)";
                }
                beforeThat = previous;
                previous = value;
            }
        }
    }
    const std::uint64_t eventCount = in.Varint();
    // An event takes at least two bytes, so a count above the bytes left cannot be true.
    if (!in.ok() || eventCount > in.remaining()) {
        return "it is damaged (bad event list)";
    }
    value = 0;
    for (std::uint64_t i = 0; i < eventCount; ++i) {
        const std::uint64_t kind = in.Varint();
        value += in.Signed();
        if (kind != 1 && kind != 2) {
            return "it is damaged (unknown event)";
        }
        run.events.push_back({static_cast<RunEvent::Kind>(kind), value});
    }
    // Catches an overrun in the last event's clock, which the loop does not test, and bytes left
    // over after the events.
    if (!in.ok() || !in.atEnd()) {
        return "it is damaged (body does not add up)";
    }
    return std::nullopt;
}

} // namespace

PartPose QuantisePose(float x, float y, float z, float qx, float qy, float qz, float qw) {
    auto position = [](float metres) {
        // At 256 units per metre, 1.5 m becomes 384. The clamp comes before the cast because
        // converting a double outside the int32 range is undefined.
        const double units = std::round(static_cast<double>(metres) * kPositionUnits);
        return static_cast<std::int32_t>(std::clamp(units, double{INT32_MIN}, double{INT32_MAX}));
    };
    float length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A quaternion of zero or non-finite length has no direction and is replaced by the identity.
    // The negated comparison catches NaN as well.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        qx = qy = qz = 0.0f;
        qw = length = 1.0f;
    }
    auto unit = [&](float component) {
        const float v = std::clamp(component / length, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(v * kComponentUnits));
    };
    // The angle depends only on the ratio of qz to qw, so these two need no division by the
    // length.
    const double half = std::atan2(static_cast<double>(qz), static_cast<double>(qw));
    // A half angle of π rounds to 2048 and wraps to -2048, which stands for the same angle.
    const auto halfAngle = static_cast<std::int16_t>(Wrap(std::llround(half * kHalfAngleUnits)));
    return {position(x), position(y), position(z), unit(qx), unit(qy), halfAngle};
}

void PoseValues(const PartPose& pose, float position[3], float rotation[4]) {
    position[0] = static_cast<float>(pose.x / kPositionUnits);
    position[1] = static_cast<float>(pose.y / kPositionUnits);
    position[2] = static_cast<float>(pose.z / kPositionUnits);
    const double x = pose.qx / kComponentUnits;
    const double y = pose.qy / kComponentUnits;
    // z and w are not stored as such: unit length fixes their combined size and the half angle
    // divides it between them. With x and y zero and 512 units, both come to about 0.707. Rounding
    // can push x² + y² above 1, and without the max the root would be NaN.
    const double rest = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
    const double half = pose.halfAngle / kHalfAngleUnits;
    rotation[0] = static_cast<float>(x);
    rotation[1] = static_cast<float>(y);
    rotation[2] = static_cast<float>(rest * std::sin(half));
    rotation[3] = static_cast<float>(rest * std::cos(half));
}

std::string EncodeRunFile(const RunRecord& run) {
    const std::string body = EncodeBody(run);
    // compressBound gives the worst-case size for the buffer; compress2 replaces it with the size
    // used, and the resize cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    // Taken over the packed bytes, so a reader can test them before unpacking. The header is not
    // covered.
    const uLong checksum =
        crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size()));

    std::string out(kMagic, sizeof kMagic);
    PutLe(out, kRunFileVersion, 2);
    PutLe(out, static_cast<std::uint16_t>(run.level), 2);
    PutLe(out, static_cast<std::uint8_t>(run.vehicle), 1);
    // The reserved byte keeps the sizes and checksum at offsets 14, 18 and 22, where DecodeRunFile
    // reads them.
    PutLe(out, 0, 1);
    PutLe(out, body.size(), 4);
    PutLe(out, packed.size(), 4);
    PutLe(out, checksum, 4);
    return out + packed;
}

// The checks run from cheap to costly, and each relies on those before it: the length is known
// before fields are read, and the version before the fields after it are interpreted.
RunFileRead DecodeRunFile(std::string_view bytes, std::optional<int> expectedLevel) {
    RunFileRead result;
    auto refuse = [&](std::string why) {
        result.error = "not a usable run file: " + why;
        return result;
    };
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return refuse(bytes.size() < sizeof kMagic ? "it is truncated" : "it is not a Stuntline run file");
    }
    if (bytes.size() < kHeaderSize) {
        return refuse("it is truncated");
    }
    const auto version = static_cast<std::uint16_t>(GetLe(bytes, 8, 2));
    if (version > kRunFileVersion || version == 0) {
        return refuse("it was made by a newer version of the game (format " + std::to_string(version) +
                      ", this game reads up to " + std::to_string(kRunFileVersion) + ")");
    }
    RunRecord run;
    run.level = static_cast<int>(GetLe(bytes, 10, 2));
    run.vehicle = static_cast<int>(GetLe(bytes, 12, 1));
    const auto bodySize = static_cast<std::uint32_t>(GetLe(bytes, 14, 4));
    const auto packedSize = static_cast<std::uint32_t>(GetLe(bytes, 18, 4));
    const auto checksum = static_cast<std::uint32_t>(GetLe(bytes, 22, 4));
    if (run.level < 1 || run.level > kRunLevelCount) {
        return refuse("it is for level " + std::to_string(run.level) + ", which does not exist");
    }
    if (expectedLevel && run.level != *expectedLevel) {
        return refuse("it is for level " + std::to_string(run.level) + ", not level " +
                      std::to_string(*expectedLevel));
    }
    if (run.vehicle > 3) {
        return refuse("it is damaged (unknown vehicle)");
    }
    // The subtraction cannot go below zero, because the header length was tested above. With the
    // next test, the packed size must match the remaining bytes exactly.
    if (bytes.size() - kHeaderSize < packedSize) {
        return refuse("it is truncated");
    }
    if (bytes.size() - kHeaderSize > packedSize) {
        return refuse("it is damaged (extra bytes after the run)");
    }
    const std::string_view packed = bytes.substr(kHeaderSize);
    if (crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())) !=
        checksum) {
        return refuse("it is damaged (checksum mismatch)");
    }
    // Must come before the buffer is allocated, since this size is read from the header, outside
    // the checksum.
    if (bodySize > kMaxBodySize) {
        return refuse("it is damaged (implausible size)");
    }
    std::string body(bodySize, '\0');
    uLongf unpackedSize = bodySize;
    // zlib fails when the data needs more room than the header stated; the second condition
    // catches data that unpacks to less.
    if (uncompress(reinterpret_cast<Bytef*>(body.data()), &unpackedSize,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpackedSize != bodySize) {
        return refuse("it is damaged (cannot unpack)");
    }
    if (auto why = DecodeBody(body, run)) {
        return refuse(*why);
    }
    // The run is handed over only once the whole body has decoded, so a refused result carries an
    // error and no partial run.
    result.run = std::move(run);
    return result;
}

} // namespace game
