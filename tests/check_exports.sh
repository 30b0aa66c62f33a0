#!/bin/sh
# The shared library exports its public interface and hides its internals.
set -eu
library="$1"
symbols="$(nm -DC --defined-only "$library")"
status=0
for wanted in 'Brevant::JsonSerializable::fromJSON' 'Brevant::Exception::what' \
              'VrdsLoggable::initVrdsLogging' 'operator<<(hxlOStream&' \
              'Brevant::Impl::getAppDataByKey' 'Brevant::Impl::setEncryptDecryptMethods' \
              'Brevant::ClientModel::toJSON' 'Brevant::MachineInfo const&)' \
              'Brevant::ClientSession::create' 'Brevant::CloudConnection::open' \
              'Brevant::ClientSessionFactory::addFactory' 'Brevant::CloudConnectionFactory::deleteFactory' \
              'std::shared_ptr<Brevant::ParameterValue>&)' 'std::shared_ptr<Brevant::Value>&)' \
              ', Brevant::MessageType const&)' ', Brevant::MessageType&)' \
              ', Brevant::ResultState const&)' ', Brevant::ResultState&)' \
              ', Brevant::StudyUnitsSystem const&)' ', Brevant::StudyUnitsSystem&)' \
              ', Brevant::StudyChangeType const&)' ', Brevant::StudyState const&)' \
              ', OV::ParameterType const&)' ', OV::ParameterType&)'; do
  if ! printf '%s\n' "$symbols" | grep -qF "$wanted"; then
    echo "not exported: $wanted"; status=1
  fi
done
for hidden in 'Brevant::Impl::readEntity' 'Brevant::Impl::logSafeText' \
              'Brevant::Impl::createFromRegistry' \
              'Brevant::Impl::buildFactoryRegistry' 'Brevant::Impl::getOptionalField' \
              'Brevant::Impl::UserAppData' 'Brevant::Impl::getUserAppData' \
              'Brevant::Impl::ClientModelAccess' 'Brevant::Impl::hashModelGraph' \
              'Brevant::Impl::releaseDeferred' \
              'Brevant::Impl::sessionFactoryList' 'Brevant::Impl::connectionFactoryList'; do
  if printf '%s\n' "$symbols" | grep -qF "$hidden"; then
    echo "exported but internal: $hidden"; status=1
  fi
done
# Test seams are linked into test programs only: none is in the library,
# exported or not.
seams="$(nm -C "$library" | grep -E 'Testing|inject|Fault|Hook' || true)"
if [ -n "$seams" ]; then
  printf 'test seam in the library: %s\n' "$seams"; status=1
fi
exit $status
