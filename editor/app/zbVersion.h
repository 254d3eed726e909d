// The program's version data: what the about box and the status bar show.
#pragma once

namespace zeb {

struct TZebVersionInfo {
  const char* ProductName;
  const char* FileVersion;
  const char* FileDescription;
  const char* Comments;
  const char* LegalCopyright;
  const char* SupportMail;
  const char* WebLink;
};

inline constexpr TZebVersionInfo kZebVersion = {
    "Lexorin Zeb",
    "1.5.0.100",
    "Lexorin Zeb",
    "Dictionary Manager",
    "Copyright (C) The Lexorin authors. All rights reserved.",
    "support@lexorin.example",
    "https://lexorin.example/",
};

// The application's title, as message boxes and the task bar show it.
inline constexpr const char* kApplicationTitle = "Zeb Dictionary Manager";
// Where the per-user settings are kept.
inline constexpr const char* kSettingsOrganization = "Lexorin";
inline constexpr const char* kSettingsApplication = "Zeb";

}  // namespace zeb
