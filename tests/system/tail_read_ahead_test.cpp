#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/system/player_tree.h"
#include "support/thread_count.h"
#include "system/files/tail_read_ahead.h"

TEST(TailReadAhead, HelpersStopWhenItGoesAndNeverOpenWhatThePassWouldNot) {
    PlayerTree player;
    player.file(QStringLiteral("iPod_Control/a.mp3"), songFile("A", "B"));
    player.file(QStringLiteral("iPod_Control/short.mp3"), "x");
    // A pipe blocks whoever opens it for reading until someone writes: the pass never opens
    // it (it has no length), and neither may a helper, or stopping would wait for ever.
    ASSERT_EQ(::mkfifo(player.local(QStringLiteral("iPod_Control/pipe.mp3")).toUtf8(), 0644), 0);
    const int before = threadCount();
    {
        TailReadAhead readAhead;
        for (const char *name : {"a.mp3", "short.mp3", "pipe.mp3", "gone.mp3", "A.MP3"})
            readAhead.add(player.windows(QStringLiteral("iPod_Control/") + QLatin1String(name)));
        EXPECT_GT(threadCount(), before);
    }
    EXPECT_EQ(threadCount(), before);
}
