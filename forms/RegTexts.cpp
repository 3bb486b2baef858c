#include "forms/RegTexts.h"

// Each text is stored as the lines its box shows: at most 126 characters, broken at word boundaries, and each
// line no wider than the box (less its inner margins) in the window font, so that the box shows them as written
// and the whole text fits its height. A paragraph starts with a two-space indent; the lines that continue it
// carry no indent of their own.

// Spedia: paid surfing with the toolbar, five-level referrals, letters, registrations and games.
static const char* const kSpedMemoText[] = {
    "  Number one!!! One of the best sponsors! Spedia is a real giant among the sponsors who pay for the time spent",
    "in the Net; it has worked honestly for many years already and has paid its members a lot of money! Here is what "
    "it",
    "offers to You:",
    "  1) Spedia pays points for surfing in the Net with its toolbar program running! The small toolbar sits at the "
    "edge of",
    "your screen and shows the banners, and You simply do what You always do in the Net - read the news, write the",
    "mails, search for anything You like! The points are counted for every minute of surfing, and it makes about $0,5",
    "an hour! You need not click on anything, only move the mouse now and then, so that the program sees that You",
    "are at the computer. Leave it running every time You go on-line!",
    "  2) Spedia runs a five-level referral programme! You receive up to 10 % of the earnings of your referrals of the "
    "first",
    "level (the people who registered on your recommendation) and 5 % of the earnings of the second, third, fourth",
    "and fifth levels! Just think about it: if each of your friends brings a few friends of his own, in some months "
    "You",
    "have hundreds of people surfing for You! Tell about Spedia to everybody You know, put your referral link on your",
    "page, in your letters and on the forums.",
    "  3) Spedia pays 5 to 10 points for every advertising letter which You read! It pays also for registering at "
    "other",
    "sites of its partners and even for playing games on its own site - You play and they pay!!! New offers appear",
    "every week, so look into your account often. All the points go to the same account and are turned into real",
    "dollars.",
    "  4) Spedia pays by cheque as soon as your account reaches $30, and the cheques really come! The cheque is",
    "sent by post, so write your name and address correctly in Latin letters when You register; it takes some weeks to",
    "come from abroad, but any bank will cash it for You!",
    "  Do not lose the time, register with Spedia right now and start earning today! Every hour in the Net without the",
    "toolbar is money lost, and every friend who registered without your link is a lost referral! So hurry up, "
    "register,",
    "install the toolbar and invite your friends - Spedia is waiting for You!!!",
};
const TLines SpedMemoText{kSpedMemoText};

// InboxDollars: a mail sponsor paying per confirmed letter, with one referral level.
static const char* const kSendMemoText[] = {
    "  InboxDollars is a mail sponsor, and a very good one! It pays $0,05 for every advertising letter whose link You",
    "follow and then confirm with your password - it is very simple and takes only a few seconds! Besides, You receive",
    "$0,01 for every letter read by your referral (the referral programme has one level only, but it is enough for a "
    "good",
    "income if You bring many friends!). The sponsor also pays for registrations with its advertisers, and these "
    "offers",
    "bring good money! When You sign up You can choose up to 12 subjects which are interesting for You, so the",
    "letters will be about the things You like! The payment is sent by cheque from $30 or through PayPal already from",
    "$10, which is very convenient! InboxDollars is one of the most honest sponsors in the Net, so do not think long -",
    "register right now and the first letters will come tomorrow!!!",
};
const TLines SendMemoText{kSendMemoText};

// AllCommunity: letters paid on arrival through YesMail, five referral levels.
static const char* const kAllMemoText[] = {
    "  The sponsor pays for reading of the advertising mails, and pays well! Every letter brings You $0,03 on arrival "
    "-",
    "that is, the money is added to your account as soon as the letter comes, and You only open it and follow the "
    "link!",
    "The registration goes through the YesMail service, which sends the letters of many advertisers, so You fill the",
    "form only once!",
    "  The referral programme has five levels, and You receive $0,01 for every letter read by any of your referrals on",
    "each of the five levels! If your friends bring their friends, and those bring their own, You will soon get more "
    "from",
    "the referrals than from your own letters!!!",
    "  The cheque is sent when your account reaches $100. It is a big sum, but with the five-level referral programme",
    "it is reached faster than You think! Only one small minus: the statistics are updated only a few times a month, "
    "so",
    "do not be afraid if You do not see the money at once - it will surely appear!",
    "  All the same this is a good and reliable sponsor, so register with AllCommunity and let the letters bring You "
    "the",
    "money! You read the mails anyway, so why not to get paid for it? Register now, it takes a couple of minutes!!!",
};
const TLines AllMemoText{kAllMemoText};

// PlatinClicks: paid banner clicks and registrations, eight referral levels.
static const char* const kGoingMemoText[] = {
    "  One of the newest and perspective sponsors! PlatinClicks has appeared not long ago, but it is growing very fast",
    "and gives its members many ways to earn money! It is always good to come to a new sponsor at the very",
    "beginning, when the members are few and the offers are many:",
    "  It pays for clicks on the advertising banners: from $0,01 to $0,03 for a click! You may click on each banner "
    "one",
    "time a day, and every day there are new banners, so come back often! It pays also for the registrations at the",
    "sites of its advertisers, up to $0,5 to $1 for each of them, and that is the fastest way to fill your account! "
    "Many of",
    "these registrations are free and take only a minute or two, so try all of them!",
    "  PlatinClicks has a huge referral programme of eight levels!!! You get 15 % of the earnings of your referrals of "
    "the",
    "first level, 5 % of the second level, 2 % of the levels from the third to the sixth, 5 % of the seventh level and "
    "15 %",
    "of the eighth level! Imagine how much it is when your chain of referrals goes eight levels deep!",
    "  The cheque is sent from $30, and $2 is taken for the dispatch of it. The statistics are updated instantly, so "
    "You",
    "always see how much You have earned! Besides, the sponsor sends paid letters, and You can spend your",
    "earnings to buy the space for your own banners, so that other members click on them and come to your site!",
    "  Such a young sponsor grows together with its first members, and the first are always the winners! Do not wait",
    "until everybody knows about it: register with PlatinClicks today, bring your friends into your referral chain "
    "while it is",
    "still easy, and be among the winners!!!",
};
const TLines GoingMemoText{kGoingMemoText};

// EmailThatCounts: points for letters, spent at the sponsor's auctions.
static const char* const kAuctMemoText[] = {
    "  The mail sponsor regularly sending the advertising letter. EmailThatCounts pays not with dollars but with "
    "points,",
    "and these points are worth a lot! You receive 10 points for every letter which You read, and to read it means to",
    "follow the link and to stay on the opened page not less than 20 seconds - so do not close it too early!",
    "  There is a two-level referral programme: You get 5 points for every letter read by your referral of the first "
    "level",
    "and 2 points for the second level! And just for the registration You receive 100 points at once!",
    "  And what to do with the points? It is the most interesting thing!!! The points are spent at the auctions of the",
    "sponsor, where You can win real things: computers, monitors, printers, games, books, discs and many other good",
    "things! There are gold, silver and bronze auctions, for the members with many points and for those with only a",
    "few, so everybody has a chance to win something! The more letters You read and the more referrals You bring,",
    "the more You can buy!",
    "  It is very exciting, believe us! To take part in the auctions You need only enough points and a bid made in "
    "time,",
    "and the winners receive the things by post, quite free! Register with EmailThatCounts right now, read the "
    "letters,",
    "collect your points and win at the auctions!!!",
};
const TLines AuctMemoText{kAuctMemoText};

// SendMoreInfo: letters marked PaidEmail, a low monthly cheque limit.
static const char* const kMoreMemoText[] = {
    "  One of the best such sponsors (at any rate so is considered). SendMoreInfo works very honestly and pays",
    "always in time! Its members receive the cheques month after month, and we have not heard a single complaint!",
    "  To sign up You fill a short form and then confirm the registration from your e-mail box: the sponsor sends You "
    "a",
    "letter, and You follow the link in it. In the form You can choose up to 20 subjects which are interesting for "
    "You,",
    "and the letters will be only about these subjects, so there will be no rubbish in your box!",
    "  The paid letters are marked with the word PaidEmail in the subject, so You always know at once which letter",
    "brings You money! The other letters are simply advertising and are not paid, but there are few of them. Each paid",
    "letter gives You $0,05, and for every letter read by your referral You receive $0,02 more!",
    "  There are about 10 to 20 letters a month, it is not very many, but they are paid well and come regularly, and "
    "with",
    "a good number of referrals the sum grows quickly! The cheque is sent every month, once your account reaches",
    "$10, one of the lowest limits among the sponsors!",
    "  Do not wait, register with SendMoreInfo now! Fill the form, confirm the letter, choose your subjects, tell all "
    "your",
    "friends about the sponsor, and soon the first cheque will be in your hands! Such an honest sponsor deserves",
    "your trust!!!",
};
const TLines MoreMemoText{kMoreMemoText};
