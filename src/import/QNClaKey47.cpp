/*
 * Register 47's index: the key of register 45, read from TB47 under type "47".
 */
#include "QNClaKey47.h"

TClaKey47::TClaKey47() : TClaKey45(QStringLiteral("TB47"), QStringLiteral("47")) {}
