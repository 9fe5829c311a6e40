#pragma once
// The addresses the menus open, kept in one place. They are placeholders of ours until the
// real pages exist; the store page is the prefix followed by the application's identifier.

#include "engine/app/Application.h"

#include <string>
#include <string_view>

namespace game::links {

inline constexpr std::string_view kStorePagePrefix = "https://store.example.com/app/details?id=";
inline constexpr std::string_view kDeveloperPage = "https://store.example.com/app/developer?id=Example+Studio";
inline constexpr std::string_view kPrivacyPolicy = "https://www.example.com/stuntdrive/privacy";
inline constexpr std::string_view kVideoChannel = "https://video.example.com/@examplestudio";
inline constexpr std::string_view kPhotoAccount = "https://photos.example.com/examplestudio";

// This application's own page in the store.
inline std::string AppStorePage() {
  return std::string(kStorePagePrefix) + engine::Application::Identifier();
}

}  // namespace game::links
