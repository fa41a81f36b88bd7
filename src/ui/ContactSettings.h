#pragma once

// Who makes Вежа and how to reach them, as the information windows show it. The address shown to
// the user and the address the mail link opens are kept apart on purpose: the link may go to a
// shared mailbox while the window shows a friendlier address.
namespace ContactSettings {

inline constexpr const char* developerCredit = "Розробка: команда «Вежа»";

// The maker's name in three lines; the second is printed in bold.
inline constexpr const char* makerLine1 = "Лабораторія вимірювань";
inline constexpr const char* makerLine2 = "«ВЕЖА»";
inline constexpr const char* makerLine3 = "високих температур";

inline constexpr const char* addressLine1 = "вул. Прикладна, 1";
inline constexpr const char* addressLine2 = "м. Київ, 01001, Україна";

inline constexpr const char* shownContactAddress = "vezha@example.org";
inline constexpr const char* mailLinkAddress = "vezha@example.org";

} // namespace ContactSettings
