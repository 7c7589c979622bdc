/*
 * Runs one of three commands on a save file and turns the outcome into an exit code. RunSaveTool
 * picks the command by name and argument count; Decode and Check go through SaveStore::Read, which
 * changes nothing on disk, while Encode maps its JSON input to a record and writes it with
 * SaveStore::Save. Decode and Encode report trouble on err, whereas for Check a file that does not
 * read is the answer itself and goes to out.
 */
#include "game/state/SaveTool.h"

#include "game/state/AtomicFile.h"
#include "game/state/SaveDataJson.h"
#include "game/state/SaveStore.h"

#include <cstddef>

namespace game {
namespace {

constexpr int kOk = 0;
constexpr int kBadFile = 1;
constexpr int kUsage = 2;

void PrintUsage(std::ostream& err) {
    err << "usage: savetool decode FILE\n"
           "       savetool encode JSON_FILE FILE\n"
           "       savetool check FILE\n";
}

const char* StatusWord(SaveStore::Status status) {
    switch (status) {
    case SaveStore::Status::Ok:
        return "reads";
    case SaveStore::Status::Missing:
        return "missing";
    case SaveStore::Status::Unreadable:
        return "unreadable";
    case SaveStore::Status::Damaged:
        return "damaged";
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new status lacks a word.
    return "?";
}

int Decode(const std::string& file, std::ostream& out, std::ostream& err) {
    SaveStore::ReadResult result = SaveStore(file).Read();
    // Printed before the status check because Read also returns the text of JSON that does not
    // map: such a file gives its text on out, the reason on err and exit code 1.
    if (result.json) {
        out << SkipUtf8Bom(*result.json) << '\n';
    }
    if (result.status != SaveStore::Status::Ok) {
        err << file << ": " << StatusWord(result.status) << ": " << result.reason << '\n';
        return kBadFile;
    }
    return kOk;
}

int Encode(const std::string& jsonFile, const std::string& file, std::ostream& out, std::ostream& err) {
    std::string reason;
    auto text = ReadWholeFile(jsonFile, reason);
    if (!text) {
        err << jsonFile << ": " << reason << '\n';
        return kBadFile;
    }
    // The record is written, not the input text, so a member that the mapping ignores does not
    // reach the new file.
    SaveDataJsonRead mapped = ReadSaveDataJson(*text);
    if (!mapped.data) {
        err << jsonFile << ": " << mapped.error << '\n';
        return kBadFile;
    }
    for (const std::string& note : mapped.notes) {
        err << jsonFile << ": " << note << '\n';
    }
    if (!SaveStore(file).Save(*mapped.data)) {
        err << file << ": cannot be written (see the log line above)\n";
        return kBadFile;
    }
    out << "wrote " << file << '\n';
    return kOk;
}

int Check(const std::string& file, std::ostream& out) {
    SaveStore::ReadResult result = SaveStore(file).Read();
    if (result.status != SaveStore::Status::Ok) {
        out << file << ": " << StatusWord(result.status) << ": " << result.reason << '\n';
        return kBadFile;
    }
    const SaveData& data = result.data;
    std::size_t unlocked = 0;
    std::size_t completed = 0;
    for (const Level& level : data.levels) {
        unlocked += level.unlocked ? 1 : 0;
        completed += level.completed ? 1 : 0;
    }
    out << file << ": reads: " << data.TotalStars << " stars, " << data.TotalHeart << " hearts, " << unlocked
        << " levels unlocked, " << completed << " completed, tutorial "
        << (data.isTutorialComplete ? "complete" : "not complete") << '\n';
    for (const std::string& note : result.notes) {
        out << file << ": note: " << note << '\n';
    }
    return kOk;
}

} // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The count is tested first, so args[0] is not touched on an empty list, and a missing or
    // extra argument ends in the usage text.
    if (args.size() == 2 && args[0] == "decode") {
        return Decode(args[1], out, err);
    }
    if (args.size() == 3 && args[0] == "encode") {
        return Encode(args[1], args[2], out, err);
    }
    if (args.size() == 2 && args[0] == "check") {
        return Check(args[1], out);
    }
    PrintUsage(err);
    return kUsage;
}

} // namespace game
