// A claiming process for the kill test: claims day 1 (50 hearts) on the data folder it is given, telling
// its parent on stdout the moment it starts and when it is done.

#include "engine/core/Preferences.h"
#include "game/rewards/ClaimLedger.h"
#include "game/state/SaveStore.h"

#include <unistd.h>

#include <filesystem>

namespace {

class SaveFilePayout : public game::rewards::PayoutStore {
public:
    explicit SaveFilePayout(const std::filesystem::path& dir) : m_store(dir / "Models.bin"), m_data(m_store.Load()) {}
    int Total(bool hearts) const override { return hearts ? m_data.TotalHeart : m_data.TotalStars; }
    bool AddAndSave(bool hearts, int amount) override {
        (hearts ? m_data.TotalHeart : m_data.TotalStars) += amount;
        return m_store.Save(m_data);
    }

private:
    game::SaveStore m_store;
    game::SaveData m_data;
};

void Tell(char c) { (void)!write(STDOUT_FILENO, &c, 1); }

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    std::filesystem::path dir = argv[1];
    engine::Preferences prefs(dir / "preferences.sqlite");
    SaveFilePayout payout(dir);
    game::rewards::ClaimNote note{1, argv[2], 0, 50, payout.Total(true)};
    Tell('R');
    game::rewards::ClaimAndPay(prefs, 0, note, payout);
    Tell('D');
    return 0;
}
