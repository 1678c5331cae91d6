#include "front/qt/SoundModule.h"

#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace pelorin {

namespace {

class EffectPlayer final : public SoundPlayer {
 public:
  void play(const std::filesystem::path& file) override {
    const QUrl source = QUrl::fromLocalFile(QString::fromStdU16String(file.u16string()));
    if (effect_.source() != source) effect_.setSource(source);
    effect_.play();
  }

 private:
  QSoundEffect effect_;
};

}  // namespace

}  // namespace pelorin

extern "C" Q_DECL_EXPORT pelorin::SoundPlayer* pelorin_make_sound_player() {
  return new pelorin::EffectPlayer;
}
