/*
 * Defines the internal-error exit of alignment, which hands its prefixed text to Kern::error.
 */
#include <Data/Semialign/Internal.hpp>

#include <Kern/Exception.hpp>

namespace Data::Semialign::Internal {

void oops(const std::string& what) { Kern::error("Data.Align: internal error: " + what); }

}  // namespace Data::Semialign::Internal
