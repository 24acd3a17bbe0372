/*
 * Holds the one observer record, shared by the program's threads.
 */
#include "search/observer.h"

Search_Observer search_observer;
