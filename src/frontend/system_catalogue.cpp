/*
 * Builds the list of systems a game can start from, and turns a chosen entry into a state or its
 * text. Shipped systems come from compiled-in tables joined by name; saved ones are found by
 * SavedSystemScan, which goes from Listing through Reading to Done as Step is called again and
 * again. Listing keeps the newest names in a heap and makes unread entries of them at its end.
 * Reading then fills in the details, by a full parse for a small file or by counting body keys
 * over several steps for a large one. An entry's source is a name when shipped and a path when
 * saved.
 */
#include "frontend/system_catalogue.hpp"

#include <algorithm>
#include <system_error>

namespace orrery {

namespace {

// Made at build time from the systems folder: {name, text} for every shipped file, and the
// pictures drawn of them.
struct EmbeddedSystem {
    std::string_view name, text;
};
constexpr EmbeddedSystem kEmbedded[] = {
#include "shipped_systems.inc"
};
struct EmbeddedPicture {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};
#include "shipped_pictures.inc"

// Decides both which embedded systems are listed and in what order: ShippedSystems walks this
// table and looks each name up in kEmbedded, so a file without a row here stays unlisted and a row
// without a file is skipped.
constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"solar_system", "Solar system"},
    {"binary_star", "Binary star"},
    {"collapsing_star", "A star about to collapse"},
    {"shepherded_belt", "Shepherded belt"},
    {"black_hole_cluster", "Cluster and black hole"},
    {"comet_storm", "Comet storm"},
};

std::string BodyCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " body" : " bodies");
}

std::string BodyCount(const SystemState& s) {
    return BodyCount(s.planets.size() + s.asteroids.size() + s.comets.size());
}

std::span<const std::uint8_t> PictureOf(std::string_view name) {
    for (const EmbeddedPicture& p : kPictures) {
        if (p.name == name) return p.bytes;
    }
    return {};
}

bool IsSavedName(const std::string& name) {
    // Longer than the extension's five characters, so a file called just ".json" is left out while
    // "a.json" counts.
    return name.size() > 5 && name.ends_with(".json");
}

// Newest first: saved files are named by the time they were written.
bool Newer(const std::string& a, const std::string& b) {
    // Comparing as text gives the order in time because the date runs from year to second with
    // leading zeros: 2026-12-23 comes out above 2026-09-30 at the first digit of the month.
    return a > b;
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Sets read as well, so that the scan does not pick the entry again and a damaged file is tried
// once.
void MarkUnreadable(SystemEntry& entry) {
    entry.readable = false;
    entry.read = true;
    entry.detail = "unreadable: " + FileNameOf(entry.source);
}

// Every body the game writes has one "x" key; none can hide in a title, whose quotes are
// escaped.
constexpr std::string_view kBodyKey = "\"x\":";

}  // namespace

// Matches the whole word, case included; anything else gives nullopt and is left to the caller.
std::optional<SystemsShown> SystemsShownNamed(std::string_view name) {
    if (name == "all") return SystemsShown::All;
    if (name == "shipped") return SystemsShown::Shipped;
    if (name == "none") return SystemsShown::None;
    return std::nullopt;
}

const std::vector<ShippedSystem>& ShippedSystems() {
    // Built on the first call and shared by later ones. Its views point into the compiled-in
    // tables, so they stay valid for the whole run.
    static const std::vector<ShippedSystem> systems = [] {
        std::vector<ShippedSystem> list;
        for (auto [name, title] : kTitles) {
            for (const EmbeddedSystem& e : kEmbedded) {
                if (e.name == name) list.push_back({name, title, e.text, PictureOf(name)});
            }
        }
        return list;
    }();
    return systems;
}

std::string SavedSystemTitle(std::string_view fileName) {
    std::string name(fileName);
    // system_YYYY-MM-DD_HH-MM-SS.json
    if (name.size() < 31 || !name.starts_with("system_")) return name;
    // The date follows the 7 characters of "system_" and the time starts at 18, past the
    // separator, so "system_2026-12-23_09-15-03.json" yields "2026-12-23" and "09-15-03". The
    // length of 31 asked for above keeps both cuts inside the name.
    std::string date = name.substr(7, 10), time = name.substr(18, 8);
    std::replace(time.begin(), time.end(), '-', ':');
    return date + " " + time;
}

std::vector<SystemEntry> SystemCatalogue::Shipped() {
    std::vector<SystemEntry> list;
    if (shown == SystemsShown::None) return list;
    for (const ShippedSystem& s : ShippedSystems()) {
        SystemEntry entry{
            std::string(s.title), "", std::string(s.name), true, true, true, s.picture};
        try {
            // Parsed only to count the bodies; the state is dropped, and Load parses the text
            // anew.
            entry.detail = BodyCount(ReadSystem(std::string(s.text)));
        } catch (const FieldError&) {
            MarkUnreadable(entry);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Turns a FieldError into the line in error; other exceptions pass on to the caller. On success
// error is left as it was.
std::optional<SystemState> SystemCatalogue::Load(const SystemEntry& entry, std::string& error) {
    try {
        if (!entry.shipped) return ReadSystemFile(entry.source);
        for (const ShippedSystem& s : ShippedSystems()) {
            if (s.name == entry.source) return ReadSystem(std::string(s.text));
        }
        error = "no shipped system named " + entry.source;
    } catch (const FieldError& refused) {
        error = refused.what();
    }
    return std::nullopt;
}

std::optional<std::string> SystemCatalogue::TextOf(const SystemEntry& entry, std::string& error) {
    if (entry.shipped) {
        for (const ShippedSystem& s : ShippedSystems()) {
            if (s.name == entry.source) return std::string(s.text);
        }
        error = "no shipped system named " + entry.source;
        return std::nullopt;
    }
    // The file as it is, once it reads as a system: a link carries what a save wrote.
    std::optional<SystemState> system = Load(entry, error);
    if (!system) return std::nullopt;
    std::ifstream in(entry.source, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without eof, so it ends here with a line rather than as an
    // empty text.
    if (!in.eof() && in.fail()) {
        error = "cannot read " + FileNameOf(entry.source);
        return std::nullopt;
    }
    return text;
}

SavedSystemScan::SavedSystemScan(std::string folder) : folder_(std::move(folder)) {
    // Tests folder_, since the parameter has already been moved from. Starting as Done makes the
    // first Step return false without touching the disk.
    if (SystemCatalogue::shown != SystemsShown::All || folder_.empty()) phase_ = Phase::Done;
}

bool SavedSystemScan::Step(std::size_t first) {
    // Cleared on each call, because these counts are also the budget that ListSome and ReadSome
    // check themselves against.
    lastStep_ = {};
    if (phase_ == Phase::Listing) {
        ListSome();
    } else if (phase_ == Phase::Reading) {
        ReadSome(first);
    }
    return phase_ != Phase::Done;
}

void SavedSystemScan::ListSome() {
    std::error_code error;
    // A default iterator equals the end iterator, so without this flag a folder not yet opened
    // would look fully listed.
    if (!opened_) {
        opened_ = true;
        // A folder that is a file, or missing, or not ours to read, holds no saved systems.
        if (!std::filesystem::is_directory(folder_, error)) return FinishListing();
        iterator_ = std::filesystem::directory_iterator(folder_, error);
        if (error) return FinishListing();
    }
    // With this order the front of the heap is the oldest name kept, which is the one to drop when
    // a 1001st arrives.
    auto older = [](const std::string& a, const std::string& b) { return Newer(a, b); };
    // Goes on from where iterator_ stopped in the last step. Names that are not saved systems
    // count too, so a folder full of other files is bounded as well.
    for (; lastStep_.names < kNamesPerStep; ++lastStep_.names) {
        if (iterator_ == std::filesystem::directory_iterator()) return FinishListing();
        std::string name = iterator_->path().filename().string();
        if (IsSavedName(name)) {
            names_.push_back(std::move(name));
            std::push_heap(names_.begin(), names_.end(), older);
            if (names_.size() > kListed) {
                std::pop_heap(names_.begin(), names_.end(), older);
                names_.pop_back();
            }
        }
        iterator_.increment(error);
        // An error part way ends the listing with the names found so far.
        if (error) return FinishListing();
    }
}

void SavedSystemScan::FinishListing() {
    iterator_ = {};
    // A heap has only its front in place, so the names need a real sort before they become
    // entries.
    std::sort(names_.begin(), names_.end(), Newer);
    for (const std::string& name : names_) {
        SystemEntry entry;
        entry.title = SavedSystemTitle(name);
        entry.source = (std::filesystem::path(folder_) / name).string();
        entries_.push_back(std::move(entry));
    }
    names_.clear();
    names_.shrink_to_fit();
    phase_ = entries_.empty() ? Phase::Done : Phase::Reading;
}

void SavedSystemScan::ReadSome(std::size_t first) {
    // A large file under way goes on before another is begun, so file_ and the counters serve one
    // file at a time.
    if (counting_) return ContinueCounting();
    auto unread = [](const SystemEntry& e) { return !e.read; };
    // Capped so that a first past the end gives an empty range; the search below then starts over
    // from the front.
    auto from = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(first, entries_.size()));
    while (lastStep_.files < kFilesPerStep && !counting_) {
        auto next = std::find_if(from, entries_.end(), unread);
        if (next == entries_.end()) next = std::find_if(entries_.begin(), entries_.end(), unread);
        if (next == entries_.end()) {
            phase_ = Phase::Done;
            return;
        }
        // A file that would take the step past its bytes waits for the next step.
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(next->source, error);
        std::size_t wanted =
            error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kBytesPerStep));
        // The first file of a step is let through whatever its size, or one that needs the full 1
        // MiB could never start. After 600 KiB, a file of 500 KiB would make 1100 against 1024 and
        // has to wait.
        if (lastStep_.files > 0 && lastStep_.bytes + wanted > kBytesPerStep) return;
        ++lastStep_.files;
        StartReading(static_cast<std::size_t>(next - entries_.begin()));
    }
}

void SavedSystemScan::StartReading(std::size_t index) {
    SystemEntry& entry = entries_[index];
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(entry.source, error);
    if (error || size > SystemLimits::kFileBytes) return MarkUnreadable(entry);
    if (size > kParsedBytes) {
        // The index stays right from step to step because entries_ neither grows nor shrinks once
        // listing is over. The other fields are reset so that nothing of an earlier large file is
        // counted.
        counting_ = index;
        bodies_ = 0;
        carry_.clear();
        lastSolid_ = 0;
        file_ = std::ifstream(entry.source, std::ios::binary);
        if (!file_) {
            counting_.reset();
            return MarkUnreadable(entry);
        }
        return ContinueCounting();
    }
    std::ifstream in(entry.source, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    lastStep_.bytes += static_cast<std::size_t>(in.gcount());
    // The fail bit is set when fewer than size bytes arrive, as when the file shrank after it was
    // measured.
    if (!in) return MarkUnreadable(entry);
    try {
        entry.detail = BodyCount(ReadSystem(text));
        entry.read = true;
    } catch (const std::exception&) {
        // Catches more than FieldError, so that one bad file marks its own entry and the scan goes
        // on.
        MarkUnreadable(entry);
    }
}

void SavedSystemScan::ContinueCounting() {
    std::string chunk(kBytesPerStep, '\0');
    file_.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<std::size_t>(file_.gcount()));
    lastStep_.bytes += chunk.size();
    std::string text = carry_ + chunk;
    for (std::size_t at = text.find(kBodyKey); at != std::string::npos;
         at = text.find(kBodyKey, at + kBodyKey.size())) {
        ++bodies_;
    }
    // Three characters, one fewer than the key: a key cut in two is completed by the next chunk,
    // yet one already counted cannot be found again.
    carry_ = text.substr(text.size() - std::min(text.size(), kBodyKey.size() - 1));
    // A chunk of nothing but whitespace leaves the earlier character in place, so blank lines at
    // the end do not hide the closing brace.
    for (auto c = chunk.rbegin(); c != chunk.rend(); ++c) {
        if (*c != ' ' && *c != '\n' && *c != '\r' && *c != '\t') {
            lastSolid_ = *c;
            break;
        }
    }
    // A file of exactly 2 MiB fills two reads without meeting its end; the third brings an empty
    // chunk and finishes it.
    if (file_.eof() || chunk.empty()) FinishCounting();
}

void SavedSystemScan::FinishCounting() {
    // Taken before counting_ is cleared, since the index comes from it.
    SystemEntry& entry = entries_[*counting_];
    counting_.reset();
    file_ = std::ifstream();
    // A file cut short, as by a full disk, does not end its object.
    if (lastSolid_ != '}') return MarkUnreadable(entry);
    entry.detail = BodyCount(bodies_);
    entry.read = true;
}

}  // namespace orrery
