/*
 * Rethrows a caught exception so that its type can choose the text the user sees.
 */
#include "FrameworkLib/product/UnexpectedError.h"

#include <QObject>

#include <new>
#include <stdexcept>

QString UnexpectedErrorMessage(const std::exception_ptr& error)
{
    try {
        // `error` must hold an exception, since rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const std::runtime_error&) {
        return QObject::tr("A general error occurred at runtime. Please try again.");
    } catch (const std::bad_alloc&) {
        return QObject::tr("Application ran out of memory. Please reduce the size of your image or install more "
                           "memory. If you are using a 32-bit OS, upgrade to a 64-bit OS.");
    } catch (...) {
        // Takes whatever the two handlers above let through, `std::logic_error` included.
        return QObject::tr(
            "A general error occurred while starting the application.  Reinstalling may fix the problem.");
    }
}
