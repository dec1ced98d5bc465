/*
 * Opens an unlock notice: keeps the close callback, plays the sound, then shows the first listed
 * id through the concrete notice's hooks.
 */
#include "screens/UnlockNoticeDialog.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/ui/Widgets.h"

namespace hl {

std::string UnlockNoticeDialog::FirstID(const std::string& ids) {
    // Without a "-", find returns npos and substr keeps the whole string; an empty list gives an
    // empty id.
    return ids.substr(0, ids.find('-'));
}

void UnlockNoticeDialog::OnOpen(const std::vector<std::string>& agruments,
                                std::function<void()> onCloseComplete) {
    this->onCloseComplete = std::move(onCloseComplete);
    const std::string ids = agruments.empty() ? std::string() : agruments[0];
    spdlog::info("{}{}", LogPrefix(), ids);
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_unlockUnit");
    const std::string id = FirstID(ids);
    if (Picture* picture = picture_.Get()) picture->ShowPicture(PicturePath(id));
    ShowDetails(id);
}

}  // namespace hl
