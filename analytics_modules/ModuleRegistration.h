#pragma once

#include <memory>

#include "service_host/AppHost.h"
#include "service_host/analytics/IAnalyticsEvent.h"
#include "service_host/events/EventBusExtension.h"
#include "service_host/ioc/ServiceContainerExtension.h"

namespace Quorvel::Modules {

// What every module's initializer ends with: the service registered in the host's container,
// bound with Default to each of TAbstractions in the order given, then its SendEvent subscribed
// on the host's event bus for every analytics event (the assignable filter).
template <class... TAbstractions, class TService>
void RegisterAndSubscribe(const std::shared_ptr<TService>& service) {
    using namespace Foundation;
    IoC::ServiceDescriptor descriptor = IoC::ServiceContainerExtension::CreateServiceDescriptor(
        *AppHost::ServiceContainer(), service);
    (descriptor.template BindTo<TAbstractions>(IoC::ServiceBindingOptions::Default), ...);
    descriptor.Add();
    Events::EventBusExtension::SubscribeAssignable<Analytics::IAnalyticsEvent>(
        *AppHost::EventBus(),
        Events::EventAction<Analytics::IAnalyticsEvent>::Bind(service.get(), &TService::SendEvent));
}

}  // namespace Quorvel::Modules
