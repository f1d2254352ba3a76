#include "frontend/save_codec.hpp"

#include <array>
#include <string_view>

namespace orrery {

namespace {

// MS-NRBF record types and type codes of the one shape the file holds.
constexpr std::uint8_t kSerializationHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kPrimitiveBoolean = 1;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kObjectId = kRootId;
constexpr std::string_view kClassName = "Save";
constexpr std::array<std::string_view, 3> kMemberNames = {"volumeOn", "placeTutorialDone",
                                                          "camTutorialDone"};

class Writer {
  public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Int32(std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(bits >> shift));
    }
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Every read checks what is left before it looks, so a short or lying file ends in an error
// and never in a read past the end or an allocation of a declared size.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    std::uint8_t Byte(const char* what) {
        if (!Have(1, what)) return 0;
        return bytes_[at_++];
    }
    std::int32_t Int32(const char* what) {
        if (!Have(4, what)) return 0;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        return static_cast<std::int32_t>(bits);
    }
    std::string String(const char* what) {
        std::optional<std::uint32_t> length = Length(what);
        if (!length || !Have(*length, what)) return "";
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), *length);
        at_ += *length;
        return text;
    }
    void Expect(bool condition, const std::string& complaint) {
        if (!failed() && !condition) Fail(complaint);
    }

  private:
    bool Have(std::size_t count, const char* what) {
        if (failed()) return false;
        if (count <= bytes_.size() - at_) return true;
        Fail(std::string("the file ends inside ") + what);
        return false;
    }
    // Seven bits a byte, low group first, the high bit marking that more follow; the fifth
    // byte holds only the top bits of a 31-bit length.
    std::optional<std::uint32_t> Length(const char* what) {
        std::uint32_t length = 0;
        for (int group = 0; group < 5; ++group) {
            std::uint8_t part = Byte(what);
            if (failed()) return std::nullopt;
            if (group == 4 && part > 0x07) {
                Fail(std::string("bad length of ") + what);
                return std::nullopt;
            }
            length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * group);
            if (!(part & 0x80)) return length;
        }
        return std::nullopt;
    }
    void Fail(const std::string& complaint) {
        error_ = "byte " + std::to_string(at_) + ": " + complaint;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

void ExpectValue(Reader& in, std::int32_t found, std::int32_t wanted, const char* what) {
    in.Expect(found == wanted, std::string(what) + " " + std::to_string(found) + ", expected " +
                                   std::to_string(wanted));
}

void ReadHeader(Reader& in) {
    in.Expect(in.Byte("the header") == kSerializationHeader, "not a serialization header");
    ExpectValue(in, in.Int32("the root id"), kRootId, "root id");
    ExpectValue(in, in.Int32("the header id"), kHeaderId, "header id");
    ExpectValue(in, in.Int32("the major version"), kMajorVersion, "major version");
    ExpectValue(in, in.Int32("the minor version"), kMinorVersion, "minor version");
}

std::string ReadLibrary(Reader& in) {
    in.Expect(in.Byte("the library record") == kBinaryLibrary, "not a library record");
    ExpectValue(in, in.Int32("the library id"), kLibraryId, "library id");
    return in.String("the library name");
}

void ReadClass(Reader& in) {
    in.Expect(in.Byte("the class record") == kClassWithMembersAndTypes,
              "not a class record with members and types");
    ExpectValue(in, in.Int32("the object id"), kObjectId, "object id");
    in.Expect(in.String("the class name") == kClassName, "class is not Save");
    ExpectValue(in, in.Int32("the member count"), 3, "member count");
    for (std::string_view name : kMemberNames) {
        in.Expect(in.String("a member name") == name, "member is not " + std::string(name));
    }
    for (int i = 0; i < 3; ++i) {
        in.Expect(in.Byte("a member type") == kBinaryTypePrimitive, "member is not primitive");
    }
    for (int i = 0; i < 3; ++i) {
        in.Expect(in.Byte("a primitive type") == kPrimitiveBoolean, "member is not Boolean");
    }
    ExpectValue(in, in.Int32("the class's library id"), kLibraryId, "class's library id");
}

bool ReadBoolean(Reader& in) {
    std::uint8_t value = in.Byte("a member value");
    in.Expect(value <= 1, "Boolean value " + std::to_string(value));
    return value == 1;
}

}  // namespace

std::vector<std::uint8_t> EncodeSave(const Save& save) {
    Writer out;
    out.Byte(kSerializationHeader);
    out.Int32(kRootId);
    out.Int32(kHeaderId);
    out.Int32(kMajorVersion);
    out.Int32(kMinorVersion);

    out.Byte(kBinaryLibrary);
    out.Int32(kLibraryId);
    out.String(kSaveLibraryName);

    out.Byte(kClassWithMembersAndTypes);
    out.Int32(kObjectId);
    out.String(kClassName);
    out.Int32(static_cast<std::int32_t>(kMemberNames.size()));
    for (std::string_view name : kMemberNames)
        out.String(name);
    for (std::size_t i = 0; i < kMemberNames.size(); ++i)
        out.Byte(kBinaryTypePrimitive);
    for (std::size_t i = 0; i < kMemberNames.size(); ++i)
        out.Byte(kPrimitiveBoolean);
    out.Int32(kLibraryId);
    out.Byte(save.volumeOn ? 1 : 0);
    out.Byte(save.placeTutorialDone ? 1 : 0);
    out.Byte(save.camTutorialDone ? 1 : 0);

    out.Byte(kMessageEnd);
    return out.Take();
}

DecodedSave DecodeSave(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    DecodedSave result;
    ReadHeader(in);
    result.libraryName = ReadLibrary(in);
    ReadClass(in);
    Save save;
    save.volumeOn = ReadBoolean(in);
    save.placeTutorialDone = ReadBoolean(in);
    save.camTutorialDone = ReadBoolean(in);
    in.Expect(in.Byte("the message end") == kMessageEnd, "not a message end");
    in.Expect(in.AtEnd(), "bytes after the message end");
    if (in.failed()) {
        result.error = in.error();
        result.libraryName.clear();
    } else {
        result.save = save;
    }
    return result;
}

}  // namespace orrery
