/*
 * The texts are constexpr char arrays, so they can be added to a std::string and passed to ANSI
 * controls as they are. Because they are inline, every file that includes this header shares one
 * definition of each.
 */
#pragma once

// Every text the window shows, word for word, in one place.
namespace texts {

inline constexpr char kApplicationTitle[] = "Dostrel's Service Control";
inline constexpr char kDesignCaption[] = "Win32.Service.Control";
// VersionCaption puts this between the title and the two version numbers.
inline constexpr char kVersionCaptionSeparator[] = " ver.";
inline constexpr char kStartupNotice[] = " Vesk - made by the Vesk developers";

inline constexpr char kHeaderServiceName[] = "Service Name";
inline constexpr char kHeaderState[] = "State";

inline constexpr char kStartButton[] = "Start Service";
inline constexpr char kStopButton[] = "Stop Service";
inline constexpr char kRefreshButton[] = "Refresh List";
inline constexpr char kAboutButton[] = "About this ";
inline constexpr char kWaitLabel[] = "Wait a seconds while processing service .....";

inline constexpr char kAboutCaption[] = "About this";
inline constexpr char kAboutText[] = "Vesk - Control Win32 Services\n"
                                     "Made by the Vesk developers <vesk@example.org>\n"
                                     "\n"
                                     "https://vesk.example.org/\n"
                                     "https://example.org/vesk/source";

inline constexpr char kUpdatingList[] = "Updating service list ....";
inline constexpr char kFinishedList[] = "Finished updting list.";

inline constexpr char kStarting[] = "Starting current service ....";
inline constexpr char kStopping[] = "Stopping current service ....";
// RunServiceCommand appends these four to the service's key name, so each one starts with a space
// that separates it from the key.
inline constexpr char kStarted[] = " started.";
inline constexpr char kFailedToStart[] = " failed to start.";
inline constexpr char kStopped[] = " stopped.";
inline constexpr char kFailedToStop[] = " failed to stop.";

// These three have their own leading and trailing spaces and brackets, so the code that joins them
// with a key and a state adds none.
inline constexpr char kSelectionPrefix[] = " Service = ";
inline constexpr char kSelectionStatePrefix[] = " [state = 0x";
inline constexpr char kSelectionSuffix[] = "]";

} // namespace texts
