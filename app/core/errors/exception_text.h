#pragma once

#include <QString>

#include <exception>

// The text of a caught error: its what(), or "erreur inconnue" for anything that is not a
// std::exception.
QString exceptionText(std::exception_ptr error);
