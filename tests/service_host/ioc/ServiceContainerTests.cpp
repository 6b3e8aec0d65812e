/*
 * Checks a container that maps base types to shared implementation objects. A descriptor, created
 * for one implementation, collects bindings through BindTo; Add writes them to the container and
 * Remove takes them out again. GetServices returns the list for a type in registration order, and
 * GetService returns the latest entry. The fixture supplies an empty container and two services
 * whose ids, 1 and 2, tell the results apart.
 */
#include <gtest/gtest.h>

#include "service_host/ArgumentException.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/ioc/ServiceContainer.h"
#include "service_host/ioc/ServiceContainerExtension.h"

namespace Quorvel::Foundation::IoC {
namespace {

struct X {
    virtual ~X() = default;
    virtual int WhoX() const = 0;
};
struct Y {
    virtual ~Y() = default;
    virtual int WhoY() const = 0;
};
struct Unrelated {
    virtual ~Unrelated() = default;
};
// Two bases, so a Y* sits at a different address than the object: a wrong cast shows.
struct Service final : X, Y {
    explicit Service(int id) : id(id) {}
    int WhoX() const override { return id; }
    int WhoY() const override { return id; }
    int id;
};

// X must have been bound in the container before, because the result of GetServices is
// dereferenced without a check. The ids come out in list order.
std::vector<int> IdsOfX(const ServiceContainer& container) {
    std::vector<int> ids;
    // Keep the list alive for the loop: a range-for over *GetServices() would walk a
    // temporary that is already gone.
    auto services = container.GetServices<X>();
    for (X& x : *services) ids.push_back(x.WhoX());
    return ids;
}

class ServiceContainerTest : public ::testing::Test {
protected:
    // Makes a new descriptor on each call and registers nothing until Add. Two calls for one
    // service give two descriptors that meet only in the container.
    ServiceDescriptor Describe(const std::shared_ptr<Service>& service) {
        return ServiceContainerExtension::CreateServiceDescriptor(container, service);
    }
    ServiceContainer container;
    std::shared_ptr<Service> a = std::make_shared<Service>(1);
    std::shared_ptr<Service> b = std::make_shared<Service>(2);
};

TEST_F(ServiceContainerTest, KeepsRegistrationOrderAndGivesTheLatestAsTheOne) {
    Describe(a).BindTo<X>().Add();
    // Added last, so GetService picks it for X, while the list keeps the order 1, 2.
    Describe(b).BindTo<X>().BindTo<Y>().Add();

    EXPECT_EQ(IdsOfX(container), (std::vector<int>{1, 2}));
    ASSERT_NE(container.GetService<X>(), nullptr);
    EXPECT_EQ(container.GetService<X>()->WhoX(), 2);
    // Seen through the second base the pointer is adjusted, not reinterpreted.
    std::shared_ptr<Y> y = container.GetService<Y>();
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y.get(), static_cast<Y*>(b.get()));
    EXPECT_EQ(y->WhoY(), 2);
}

TEST_F(ServiceContainerTest, RegisteringTheSameImplementationTwiceListsItOnce) {
    Describe(a).BindTo<X>().Add();
    // A second descriptor for the same object with the same default binding is merged: no error
    // and no second entry.
    Describe(a).BindTo<X>().Add();
    EXPECT_EQ(IdsOfX(container), (std::vector<int>{1}));
}

TEST_F(ServiceContainerTest, NeverBoundGivesNothingButEmptiedGivesAnEmptyList) {
    // A type that was never bound gives no list at all, which callers can tell apart from a list
    // that has become empty. GetService returns null in both cases.
    EXPECT_FALSE(container.GetServices<Y>().has_value());
    EXPECT_EQ(container.GetService<Y>(), nullptr);

    Describe(a).BindTo<X>().Add();
    container.RemoveService(a);

    auto services = container.GetServices<X>();
    ASSERT_TRUE(services.has_value());
    EXPECT_TRUE(services->empty());
    EXPECT_EQ(container.GetService<X>(), nullptr);
}

TEST_F(ServiceContainerTest, DescriptorBindingRulesAndMessages) {
    ServiceDescriptor descriptor = Describe(a);
    // Binding X again replaces the option in place, so there is still one binding and it has gone
    // from Default to Exclusive.
    descriptor.BindTo<X>(ServiceBindingOptions::Default)
        .BindTo<X>(ServiceBindingOptions::Exclusive);
    ASSERT_EQ(descriptor.Bindings().size(), 1u);
    EXPECT_EQ(descriptor.Bindings()[0]->Option, ServiceBindingOptions::Exclusive);

    for (ServiceBindingOptions option :
         {ServiceBindingOptions::Default, ServiceBindingOptions::Exclusive}) {
        try {
            // The refused call leaves the binding exclusive, so the second round starts from the
            // same state as the first.
            descriptor.BindTo<X>(option);
            FAIL() << "rebinding an exclusive binding must throw";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Trying to override exlusive binding");
        }
    }
}

TEST_F(ServiceContainerTest, ConflictsBetweenDescriptorsOfOneImplementation) {
    struct Case {
        ServiceBindingOptions first;
        ServiceBindingOptions second;
        const char* message;
    };
    // Default followed by Default is absent because that pair merges without error. A second
    // exclusive binding gets the "existing binding" message whatever the first was; a default one
    // on top of an exclusive one gets the other.
    const Case cases[] = {
        {ServiceBindingOptions::Default, ServiceBindingOptions::Exclusive,
         "Trying to override existing binding with exlusive binding"},
        {ServiceBindingOptions::Exclusive, ServiceBindingOptions::Default,
         "Trying to override exlusive binding"},
        {ServiceBindingOptions::Exclusive, ServiceBindingOptions::Exclusive,
         "Trying to override existing binding with exlusive binding"},
    };
    for (const Case& c : cases) {
        // A new container for each case, since the same service is registered each time and an
        // earlier record would conflict.
        ServiceContainer fresh;
        ServiceContainerExtension::CreateServiceDescriptor(fresh, a).BindTo<X>(c.first).Add();
        ServiceDescriptor second = ServiceContainerExtension::CreateServiceDescriptor(fresh, a);
        // Y is bound before X so that it has already been merged when X hits the conflict. The
        // descriptor itself accepts both; the clash appears in Add.
        second.BindTo<Y>().BindTo<X>(c.second);
        try {
            second.Add();
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The failed call merged Y into the record but updated no abstraction list.
        EXPECT_FALSE(fresh.GetServices<Y>().has_value());
        EXPECT_EQ(fresh.GetServices<X>()->size(), 1u);
    }
}

TEST_F(ServiceContainerTest, DescriptorRemoveTakesOnlyItsOwnBindings) {
    ServiceDescriptor asX = Describe(a);
    asX.BindTo<X>().Add();
    ServiceDescriptor asY = Describe(a);
    asY.BindTo<Y>().Add();

    // Both descriptors describe the same object, yet removing this one leaves the Y binding made
    // by the other.
    asX.Remove();
    EXPECT_TRUE(container.GetServices<X>()->empty());
    ASSERT_EQ(container.GetServices<Y>()->size(), 1u);
    EXPECT_EQ(container.GetService<Y>()->WhoY(), 1);

    asY.Remove();
    EXPECT_TRUE(container.GetServices<Y>()->empty());
    // Forgotten once it has no binding left: registering again starts a fresh record, so an
    // exclusive binding no longer conflicts with the removed default one.
    EXPECT_NO_THROW(Describe(a).BindTo<X>(ServiceBindingOptions::Exclusive).Add());
}

TEST_F(ServiceContainerTest, ListsHandedOutAreNotChangedByLaterRegistrations) {
    Describe(a).BindTo<X>().Add();
    // The returned list is a snapshot: it stays at one entry while a new query after the next Add
    // sees two.
    auto before = container.GetServices<X>();
    Describe(b).BindTo<X>().Add();
    EXPECT_EQ(before->size(), 1u);
    EXPECT_EQ(container.GetServices<X>()->size(), 2u);
}

TEST_F(ServiceContainerTest, AnObjectHandedInThroughOneBaseBindsToAnotherItHas) {
    // The descriptor sees the object as an X, so binding to Y has to go by the object's real
    // class, as X and Y are not related.
    std::shared_ptr<X> asX = a;
    ServiceDescriptor descriptor =
        ServiceContainerExtension::CreateServiceDescriptor(container, asX);
    descriptor.BindTo<Y>().BindTo<Service>().Add();
    // The bound pointers are adjusted to their own bases.
    ASSERT_NE(container.GetService<Y>(), nullptr);
    EXPECT_EQ(container.GetService<Y>()->WhoY(), 1);
    // The container hands back the same object, not a copy.
    EXPECT_EQ(container.GetService<Service>().get(), a.get());
    // Still refused where the object really lacks the base.
    EXPECT_THROW(descriptor.BindTo<Unrelated>(), ArgumentException);
}

TEST_F(ServiceContainerTest, BindingToATypeTheImplementationIsNotIsRefused) {
    ServiceDescriptor descriptor = Describe(a);
    EXPECT_THROW(descriptor.BindTo<Unrelated>(), ArgumentException);
    // The refused call leaves no partial binding behind.
    EXPECT_TRUE(descriptor.Bindings().empty());
}

}  // namespace
}  // namespace Quorvel::Foundation::IoC
