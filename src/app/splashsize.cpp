#include "app/splashsize.h"

int MitadPar(int n)
{
    const int half = n / 2;
    if (n % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

QSize TamanoSplash(QSize imagen, QSize pantalla)
{
    int w = imagen.width();
    int h = imagen.height();
    if (pantalla.width() < w || pantalla.height() < h) {
        while (w > pantalla.width() || h > pantalla.height()) {
            w = MitadPar(w);
            h = MitadPar(h);
        }
    }
    return {w, h};
}
