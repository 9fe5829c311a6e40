// What a gauge needs of the UI and a warning of the audio: a text's colour, a slider's
// maximum and fill image, and a clip played once over what a source plays.
#include "Probe.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::testing {
namespace {

TEST(Widgets, ColoursOnTheirWayInAndOutOf255) {
  const Color yellow = Color::FromRgb255(255, 235, 4);
  EXPECT_EQ(Color::To255(yellow.r), 255);
  EXPECT_EQ(Color::To255(yellow.g), 235);
  EXPECT_EQ(Color::To255(yellow.b), 4);
  EXPECT_EQ(Color::To255(yellow.a), 255);
  // Channels outside 0 to 255 are clamped: 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(Color::FromRgb255(300, -5, 0), Color::FromRgb255(255, 0, 0));
  Text text("LOW FUEL");
  EXPECT_EQ(text.GetColor(), Color{});  // white
  text.SetColor(yellow);
  EXPECT_EQ(text.GetColor(), yellow);
}

TEST(Widgets, ANewMaximumPullsTheValueIntoRangeAndRaisesTheEvent) {
  EngineFixture f;
  Slider* slider = nullptr;
  Image* fill = nullptr;
  f.Scene("A", [&](Scene& s) {
    SceneObject& gauge = s.CreateObject("Gauge");
    slider = &gauge.AddComponent<Slider>(0.0f, 1.0f, 0.0f);
    fill = &gauge.CreateChild("Fill").AddComponent<Image>();
    slider->SetFillImage(fill);
  });
  f.engine.LoadSceneNow("A");
  std::vector<float> seen;
  slider->OnValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The value 0 still fits the wider range, so no event is raised here and the list starts with
  // 90.
  slider->SetMax(100.0f);
  slider->SetValue(90.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 90.0f);
  // The value 90 no longer fits and is pulled to 50, which listeners hear of just as after
  // SetValue.
  slider->SetMax(50.0f);
  EXPECT_FLOAT_EQ(slider->Max(), 50.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 50.0f);
  slider->SetMax(-1.0f);  // below the minimum: refused
  EXPECT_FLOAT_EQ(slider->Max(), 50.0f);
  EXPECT_EQ(seen, (std::vector<float>{90.0f, 50.0f}));

  EXPECT_EQ(slider->FillImage(), fill);
  // The slider does not keep its fill image alive: once the frame's end has destroyed it,
  // FillImage gives null.
  Destroy(fill->Owner());
  f.engine.Step();
  EXPECT_EQ(slider->FillImage(), nullptr);
}

TEST(AudioSource, AOneShotPlaysOnceBesideTheClipWithoutReplacingIt) {
  // With frames of 0.1 s, five steps make the 0.5 s the beep lasts.
  EngineFixture f(Engine::Settings{.frame_seconds = 0.1});
  AudioSource* source = nullptr;
  f.Scene("A", [&](Scene& s) {
    source = &s.CreateObject("Warnings").AddComponent<AudioSource>(AudioClip{"engine_hum", 10.0}, false, true);
  });
  f.engine.LoadSceneNow("A");
  f.engine.Step();
  source->PlayOneShot(AudioClip{"beep", 0.5});
  source->PlayOneShot(AudioClip{"alarm", 1.0});
  EXPECT_TRUE(source->IsPlaying());
  // IsPlaying also counts one-shots, while ClipPlaying tells of the source's own clip, which has
  // not been started yet.
  EXPECT_FALSE(source->ClipPlaying());
  EXPECT_EQ(source->Clip()->name, "engine_hum");
  f.engine.StepFrames(5);  // 0.5 s: the beep is over
  ASSERT_EQ(source->OneShots().size(), 1u);
  EXPECT_EQ(source->OneShots()[0].clip.name, "alarm");
  source->Play();
  // By now 1.1 s have passed since the alarm of 1.0 s began.
  f.engine.StepFrames(6);
  EXPECT_TRUE(source->OneShots().empty());
  EXPECT_TRUE(source->IsPlaying());  // its own clip, looping
  source->PlayOneShot(AudioClip{"beep", 0.5});
  // Stop ends the running one-shot together with the looping clip.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());

  source->Owner().SetActive(false);
  // A source on an inactive object does not take up a one-shot.
  source->PlayOneShot(AudioClip{"beep", 0.5});
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace engine::testing
