/*
 * Checks the pieces of a lyrics request. Artist and title are each escaped as one URL path segment
 * and built into the request address. The play and stop link lines are placed around a note, page
 * answers either give text or throw VbError, and the caption toggles between manual and automatic
 * modes.
 */
#include <gtest/gtest.h>

#include "core/lyrics_mode.h"
#include "core/lyrics_request.h"
#include "core/page_answer.h"
#include "core/vb_error.h"
#include "support/note_links.h"

// Everything except letters, digits and ". ~ _ -" is percent-encoded from its UTF-8 bytes, so a
// "/" cannot add a segment. "." and ".." are encoded whole so they never act as dot segments,
// while "..." stays as it is.
TEST(LyricsAddress, EachOfArtistAndTitleIsOnePathSegment) {
    const struct {
        QString text;
        QString segment;
    } cases[] = {
        {QString(), QString()},
        {u"Coldplay"_qs, u"Coldplay"_qs},
        {u"a.b~c_d-e09"_qs, u"a.b~c_d-e09"_qs},
        {u"AC/DC"_qs, u"AC%2FDC"_qs},
        {u"Why? #1"_qs, u"Why%3F%20%231"_qs},
        {u"100% Pure"_qs, u"100%25%20Pure"_qs},
        {u"Guns N' \"Roses\""_qs, u"Guns%20N%27%20%22Roses%22"_qs},
        {u"a+b&c=d;e\\f"_qs, u"a%2Bb%26c%3Dd%3Be%5Cf"_qs},
        {u"Beyoncé 🎵"_qs, u"Beyonc%C3%A9%20%F0%9F%8E%B5"_qs},
        {u"."_qs, u"%2E"_qs},
        {u".."_qs, u"%2E%2E"_qs},
        {u"..."_qs, u"..."_qs},
        {u"http://evil.example/"_qs, u"http%3A%2F%2Fevil.example%2F"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lyrics::escapeSegment(c.text), c.segment) << c.text.toStdString();

    // The address is the base, then the escaped artist, "/", the escaped title and a final "/";
    // with both names empty, only the three slashes remain.
    EXPECT_EQ(lyrics::requestAddress(u"https://lyrics.orvanta.com/a/print/"_qs, u"AC/DC"_qs,
                                     u"T.N.T."_qs),
              u"https://lyrics.orvanta.com/a/print/AC%2FDC/T.N.T./"_qs);
    EXPECT_EQ(lyrics::requestAddress(u"https://lyrics.orvanta.com/a/print/"_qs, {}, {}),
              u"https://lyrics.orvanta.com/a/print///"_qs);
}

// The opening line ends in CRLF and the closing line starts with it, so each sits on its own line
// around the lyrics.
TEST(LyricsLinks, LinkLinesByteForByte) {
    EXPECT_EQ(
        opening(u"Yellow"_qs).toUtf8(),
        QByteArray("<A HREF=\"ipod:music?song=Yellow&NowPlaying=true\">Play This Song</A>\r\n"));
    EXPECT_EQ(
        closing(u"Yellow"_qs).toUtf8(),
        QByteArray("\r\n<A HREF=\"ipod:music?song=Yellow&NowPlaying=false\">Stop This Song</A>"));
    // The title goes in as it stands.
    EXPECT_EQ(
        opening(u"Rock & \"Roll\" Déjà"_qs),
        u"<A HREF=\"ipod:music?song=Rock & \"Roll\" Déjà&NowPlaying=true\">Play This Song</A>\r\n"_qs);
    EXPECT_EQ(closing(QString()),
              u"\r\n<A HREF=\"ipod:music?song=&NowPlaying=false\">Stop This Song</A>"_qs);
}

TEST(LyricsAnswer, SuccessAndTheSitesNotFoundPageGiveTextOtherAnswersFail) {
    // With its tags dropped this reads "Coldplay - YellowSong not found", the form isNotFoundPage
    // accepts for this artist and title.
    const QString notFound = u"<h1>Coldplay - Yellow</h1><p>Song not found</p>"_qs;
    const struct {
        long status;
        QString text;
        bool fails;
    } cases[] = {
        {200, u"<p>Look at the stars</p>"_qs, false},
        {203, u"lyrics"_qs, false},
        {200, notFound, false},
        {404, notFound, false},
        {404, u"<h1>404 Not Found</h1>"_qs, true},
        {500, u"<h1>Internal Server Error</h1>"_qs, true},
        {502, notFound, true},
        {407, u"Proxy Authentication Required"_qs, true},
        {304, QString(), true},
    };
    // Status 200 or 203 gives the text. A 404 gives it only when the body is the site's not-found
    // page. A 500 or 502 fails even with that page, and so do 304 and 407.
    for (const auto &c : cases) {
        const PageAnswer page{c.status, c.text};
        if (c.fails)
            EXPECT_THROW(lyrics::pageTextOf(page, u"Coldplay"_qs, u"Yellow"_qs), VbError)
                << c.status;
        else
            EXPECT_EQ(lyrics::pageTextOf(page, u"Coldplay"_qs, u"Yellow"_qs), c.text) << c.status;
    }
}

TEST(LyricsModes, ManualGoesToAutoAnyOtherCaptionToManual) {
    const struct {
        QString before;
        QString after;
        lyrics::NoteLayout layout;
        bool emptiesNote;
    } cases[] = {
        {u"Manual"_qs, u"Auto"_qs, lyrics::automaticLayout, false},
        {u"Auto"_qs, u"Manual"_qs, lyrics::manualLayout, true},
        {u"manual"_qs, u"Manual"_qs, lyrics::manualLayout, true},
        {u"MANUAL"_qs, u"Manual"_qs, lyrics::manualLayout, true},
        {QString(), u"Manual"_qs, lyrics::manualLayout, true},
    };
    for (const auto &c : cases) {
        // Only the exact caption "Manual" switches to automatic. Any other spelling, the empty
        // caption included, switches to manual and empties the note.
        const lyrics::ModeSwitch next = lyrics::modeSwitch(c.before);
        EXPECT_EQ(next.captionAfter, c.after) << c.before.toStdString();
        EXPECT_EQ(next.layout.top, c.layout.top);
        EXPECT_EQ(next.layout.height, c.layout.height);
        EXPECT_EQ(next.emptiesNote, c.emptiesNote);
    }
    // Both layouts end at the same bottom edge, so a switch moves only the top.
    EXPECT_EQ(lyrics::automaticLayout.top + lyrics::automaticLayout.height,
              lyrics::manualLayout.top + lyrics::manualLayout.height);
}
