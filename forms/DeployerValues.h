#pragma once
// The deployer's values: where the sponsors live, whose referral the signups
// count for, and the maker's own addresses. Change them here and nowhere else;
// every link built from them must stay within 127 characters.
#include <string_view>

namespace deployer {

// Sponsor hosts, each the sponsor's name followed by its top-level domain, as
// the main window's labels show them.
inline constexpr std::string_view kSpediaHost = "www.spedia.com";
inline constexpr std::string_view kInboxDollarsHost = "www.inboxdollars.com";
inline constexpr std::string_view kSendMoreInfoHost = "www.sendmoreinfo.com";
inline constexpr std::string_view kAllCommunityHost = "www.allcommunity.com";
inline constexpr std::string_view kEmailThatCountsHost = "www.emailthatcounts.com";
inline constexpr std::string_view kPlatinClicksHost = "www.platinclicks.com";

// The domain-style captions of the main window's labels.
inline constexpr const char* kSpediaCaption = "Spedia.com";
inline constexpr const char* kInboxDollarsCaption = "InboxDollars.com";
inline constexpr const char* kAllCommunityCaption = "AllCommunity.com";
inline constexpr const char* kReportingCaption = "AdReport.net";

// The referring member at each sponsor.
inline constexpr std::string_view kSpediaReferral = "1043817";         // 7 digits
inline constexpr std::string_view kInboxDollarsReferral = "0052671";   // 7 digits, leading zeros written
inline constexpr std::string_view kSendMoreInfoReferral = "318204";    // 6 digits
inline constexpr std::string_view kEmailThatCountsReferral = "27416";  // 5 digits
inline constexpr std::string_view kAllCommunityMember = "zellory";
inline constexpr std::string_view kPlatinClicksMember = "zellory";

// The maker's home page (a directory, no trailing slash) and e-mail address.
// The build reads both from here for the package's home page, its contact and
// the AppStream data, so each stays a plain string on a line of its own.
inline constexpr const char* kHomePage = "http://members.zellory.net/soft";
inline constexpr const char* kEmail = "zellory@zellory.net";
inline constexpr const char* kCopyright = "Copyright (c) 2002 Zellory";

}  // namespace deployer
