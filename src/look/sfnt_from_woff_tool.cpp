// Build tool: writes the plain font inside a WOFF file, so that the program embeds fonts that
// load without being decoded at every start.
//
//   mirvo_sfnt_from_woff INPUT.woff OUTPUT
#include "woff.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirvo_sfnt_from_woff INPUT.woff OUTPUT\n");
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mirvo_sfnt_from_woff: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray sfnt = mirvo::sfntFromWoff(input.readAll());
    if (sfnt.isEmpty()) {
        std::fprintf(stderr, "mirvo_sfnt_from_woff: %s is not a well-formed WOFF file\n", argv[1]);
        return 1;
    }
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(sfnt) != sfnt.size() || !output.commit()) {
        std::fprintf(stderr, "mirvo_sfnt_from_woff: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
