#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class Picture;

// Announces what a won level unlocks. Entry 0 of the arguments lists ids, each followed by "-";
// only the first is shown. The stored close callback continues the caller's sequence when the
// notice's button closes it.
class UnlockNoticeDialog : public DialogController {
  public:
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;

    // The first id of a "-"-separated list ("04-05-" gives "04").
    static std::string FirstID(const std::string& ids);

  protected:
    virtual const char* LogPrefix() const = 0;
    virtual std::string PicturePath(const std::string& id) const = 0;
    // The shown picture, bound by the concrete notice.
    Ref<Picture> picture_;
    // Fills the parts beside the picture for this id.
    virtual void ShowDetails(const std::string&) {}
};

}  // namespace hl
