// tavlo-icons: renders the application's scalable icon to the fixed sizes the
// icon theme holds, for the install. `tavlo-icons ICON.svg OUTDIR SIZE...`
// writes OUTDIR/SIZExSIZE/apps/app.tavlo.Tavlo.png for each size.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: tavlo-icons ICON.svg OUTDIR SIZE...\n", stderr);
        return 2;
    }
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tavlo-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!QDir().mkpath(folder) ||
            !image.save(folder + QStringLiteral("/app.tavlo.Tavlo.png"))) {
            std::fprintf(stderr, "tavlo-icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
