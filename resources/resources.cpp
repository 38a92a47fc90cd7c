/*
 * Registers the Qt resource bundle "resources", which a static library must register explicitly.
 */
#include "resources/resources.h"

#include <QtCore/qglobal.h>

void loadQuillsongResources() {
    Q_INIT_RESOURCE(resources);
}
